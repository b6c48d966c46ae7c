#pragma once
// A for-each over macro arguments (up to 64), used by the field and message lists of behaviours.
#define HC_PP_EXPAND(...) __VA_ARGS__
#define HC_PP_PARENS ()
#define HC_PP_E1(...) HC_PP_E2(HC_PP_E2(HC_PP_E2(HC_PP_E2(__VA_ARGS__))))
#define HC_PP_E2(...) HC_PP_E3(HC_PP_E3(HC_PP_E3(HC_PP_E3(__VA_ARGS__))))
#define HC_PP_E3(...) HC_PP_E4(HC_PP_E4(HC_PP_E4(HC_PP_E4(__VA_ARGS__))))
#define HC_PP_E4(...) __VA_ARGS__
#define HC_FOR_EACH(macro, ...) __VA_OPT__(HC_PP_E1(HC_PP_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define HC_PP_FOR_EACH_HELPER(macro, a1, ...) macro(a1) __VA_OPT__(HC_PP_FOR_EACH_AGAIN HC_PP_PARENS(macro, __VA_ARGS__))
#define HC_PP_FOR_EACH_AGAIN() HC_PP_FOR_EACH_HELPER
