#pragma once
// The game's enumerations: 32-bit, members numbered from 0 in the order written, and named for content
// files and log lines (the names are part of the game's vocabulary, Chinese ones included).
//
//   HC_GAME_ENUM(GameType, GTA_GAME, MISSION_GAME, SIEGE_GAME)
//
// declares `enum class GameType : int32_t` and its `EnumNames` in the current namespace, so content
// reading finds the names through argument-dependent lookup.
#include <cstdint>
#include <span>
#include <string>

#include "platform/macros.h"
#include "platform/reflect.h"

// A member content spells otherwise is written (Member, "内容"): the code says Member, content and log
// lines keep the authored text.
#define HC_PP_ENUM_ITEM_PLAIN(member) {#member, EnumT::member},
#define HC_PP_ENUM_ITEM_KEYED(member, text) {text, EnumT::member},
#define HC_PP_ENUM_ITEM(item) HC_PP_KEYED(item, HC_PP_ENUM_ITEM_PLAIN, HC_PP_ENUM_ITEM_KEYED)
#define HC_PP_ENUM_MEMBER_PLAIN(member) member,
#define HC_PP_ENUM_MEMBER_KEYED(member, text) member,
#define HC_PP_ENUM_MEMBER(item) HC_PP_KEYED(item, HC_PP_ENUM_MEMBER_PLAIN, HC_PP_ENUM_MEMBER_KEYED)

#define HC_GAME_ENUM(Type, ...)                                                          \
  enum class Type : int32_t { HC_FOR_EACH(HC_PP_ENUM_MEMBER, __VA_ARGS__) };             \
  inline std::span<const ::hc::EnumName<Type>> EnumNames(Type) {                         \
    using EnumT = Type;                                                                  \
    static const ::hc::EnumName<Type> names[] = {HC_FOR_EACH(HC_PP_ENUM_ITEM, __VA_ARGS__)}; \
    return names;                                                                        \
  }

namespace hc {

// The member name of a value, or its number when the value has no name.
template <NamedEnum E>
std::string NameOf(E value) {
  for (const auto& e : EnumNames(E{}))
    if (e.value == value) return e.name;
  return std::to_string(static_cast<long long>(value));
}

}  // namespace hc
