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

#define HC_PP_CAT2(a, b) a##b
#define HC_PP_CAT(a, b) HC_PP_CAT2(a, b)

// Items of the field, operation and enumeration lists are either a plain name, read and written in content
// under that same name, or a pair `(codeName, "contentKey")` where the content keeps an older spelling:
//   HC_FIELDS(SoldierCtrl, speed, (attackRange, "fitRange"))
// HC_PP_KEYED(item, plain, keyed) expands to plain(item) or keyed(name, key).
#define HC_PP_PROBE_PAREN(...) ~, 1,
#define HC_PP_SECOND(a, b, ...) b
#define HC_PP_IS_PAREN_(...) HC_PP_SECOND(__VA_ARGS__, 0, ~)
#define HC_PP_IS_PAREN(x) HC_PP_IS_PAREN_(HC_PP_PROBE_PAREN x)
#define HC_PP_KEYED_0(item, plain, keyed) plain(item)
#define HC_PP_KEYED_1(item, plain, keyed) keyed item
#define HC_PP_KEYED(item, plain, keyed) HC_PP_CAT(HC_PP_KEYED_, HC_PP_IS_PAREN(item))(item, plain, keyed)
