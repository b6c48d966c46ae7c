/*
 * Holds one process-wide table from kind name to factory, filled by the registration statics and
 * later queried by name to make detached instances.
 */
#include "platform/behaviour_registry.h"

#include <map>

#include "platform/behaviour.h"
#include "platform/log.h"

namespace hc {

namespace {
// Built on first use, because registrations in other source files may run before this file's own
// statics would exist.
std::map<std::string, BehaviourRegistry::Factory, std::less<>>& Table() {
  static std::map<std::string, BehaviourRegistry::Factory, std::less<>> t;
  return t;
}
}  // namespace

bool BehaviourRegistry::Register(const char* name, Factory f) {
  auto [it, added] = Table().emplace(name, f);
  // Repeating a name with the same factory succeeds and changes nothing.
  if (!added && it->second != f) {
    // Two kinds under one name: content naming it would get whichever registered last, so the first stays.
    log::Error("behaviour kind \"{}\" is registered twice; the second registration is ignored", name);
    return false;
  }
  return true;
}

std::unique_ptr<Behaviour> BehaviourRegistry::Create(std::string_view name) {
  auto it = Table().find(name);
  // An unknown name gives null.
  return it == Table().end() ? nullptr : it->second();
}

bool BehaviourRegistry::Has(std::string_view name) { return Table().count(name) != 0; }

std::vector<std::string> BehaviourRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Table()) out.push_back(k);
  return out;
}

}  // namespace hc
