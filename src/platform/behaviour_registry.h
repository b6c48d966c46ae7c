#pragma once
// Behaviour kinds by name, so content files can attach them. Each kind registers once, in its .cpp:
//   HC_REGISTER_BEHAVIOUR(SoldierCtrl)
// A kind whose content spells it otherwise (HC_CONTENT_KEY in its class) is found under both names: content
// keeps its key, code and tests may use the class name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hc {

class Behaviour;

class BehaviourRegistry {
 public:
  using Factory = std::unique_ptr<Behaviour> (*)();
  // False, with an error naming the kind, if another kind already holds the name (the first one stays).
  static bool Register(const char* name, Factory f);
  // Registers a kind under its class name and, when it differs, under the key content knows it by.
  static bool RegisterKind(const char* className, const char* contentKey, Factory f);
  // Every (content key, class name) pair that differs, in key order.
  static std::vector<std::pair<std::string, std::string>> Aliases();
  static std::unique_ptr<Behaviour> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace hc

#include "platform/macros.h"

#define HC_REGISTER_BEHAVIOUR(Type)                                                                      \
  static const bool HC_PP_CAT(hc_registered_, __LINE__) = ::hc::BehaviourRegistry::RegisterKind(         \
      Type::kTypeName, ::hc::ContentKeyOf<Type>(),                                                        \
      []() -> std::unique_ptr<::hc::Behaviour> { return std::make_unique<Type>(); })
