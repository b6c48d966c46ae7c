/*
 * Keeps one table from names to factory functions, filled by static initialisers and read when
 * content asks for a behaviour by name. RegisterKind enters a kind under its class name and, if it
 * differs, its content key, and notes that pair in a second table for Aliases to list.
 */
#include "platform/behaviour_registry.h"

#include <map>

#include "platform/behaviour.h"
#include "platform/log.h"

namespace hc {

namespace {
std::map<std::string, BehaviourRegistry::Factory, std::less<>>& Table() {
  static std::map<std::string, BehaviourRegistry::Factory, std::less<>> t;
  return t;
}
}  // namespace

bool BehaviourRegistry::Register(const char* name, Factory f) {
  auto [it, added] = Table().emplace(name, f);
  // Repeating a name with the same factory counts as success.
  if (!added && it->second != f) {
    // Two kinds under one name: content naming it would get whichever registered last, so the first stays.
    log::Error("behaviour kind \"{}\" is registered twice; the second registration is ignored", name);
    return false;
  }
  return true;
}

namespace {
std::map<std::string, std::string, std::less<>>& AliasTable() {
  static std::map<std::string, std::string, std::less<>> t;
  return t;
}
}  // namespace

bool BehaviourRegistry::RegisterKind(const char* className, const char* contentKey, Factory f) {
  bool ok = Register(className, f);
  if (std::string_view(className) != contentKey) {
    // Register stands left of && so that the content key is entered even when the class name was
    // refused.
    ok = Register(contentKey, f) && ok;
    AliasTable().emplace(contentKey, className);
  }
  return ok;
}

std::vector<std::pair<std::string, std::string>> BehaviourRegistry::Aliases() {
  return {AliasTable().begin(), AliasTable().end()};
}

std::unique_ptr<Behaviour> BehaviourRegistry::Create(std::string_view name) {
  // An unknown name gives null.
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

bool BehaviourRegistry::Has(std::string_view name) { return Table().count(name) != 0; }

std::vector<std::string> BehaviourRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Table()) out.push_back(k);
  return out;
}

}  // namespace hc
