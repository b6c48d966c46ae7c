#pragma once
// Behaviour kinds by name, so content files can attach them. Each kind registers once, in its .cpp:
//   HC_REGISTER_BEHAVIOUR(SliodeEnemyCtrl)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

class Behaviour;

class BehaviourRegistry {
 public:
  using Factory = std::unique_ptr<Behaviour> (*)();
  // False, with an error naming the kind, if another kind already holds the name (the first one stays).
  static bool Register(const char* name, Factory f);
  static std::unique_ptr<Behaviour> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace hc

#define HC_PP_CAT2(a, b) a##b
#define HC_PP_CAT(a, b) HC_PP_CAT2(a, b)
#define HC_REGISTER_BEHAVIOUR(Type)                                                             \
  static const bool HC_PP_CAT(hc_registered_, __LINE__) = ::hc::BehaviourRegistry::Register(    \
      Type::kTypeName, []() -> std::unique_ptr<::hc::Behaviour> { return std::make_unique<Type>(); })
