/*
 * Loads the layer pairs that must not collide and keeps one process-wide copy of them. The first
 * call to either shared accessor reads the file through FromJson and logs its problems; later
 * calls reuse the stored value. FromJson itself logs nothing and collects messages, keeping
 * whatever entries were valid.
 */
#include "platform/physics/physics_settings.h"

#include <filesystem>

#include "platform/content.h"
#include "platform/log.h"

namespace hc {

namespace {
// Returns a mutable reference so SetShared can overwrite the value. Even a first call from
// SetShared loads the file before replacing the result.
PhysicsSettings& SharedValue() {
  static PhysicsSettings settings = [] {
    PhysicsSettings s;
    std::string path = ContentRoot() + "/physics.json";
    if (!std::filesystem::exists(path)) return s;
    try {
      std::vector<std::string> errors;
      s = PhysicsSettings::FromJson(ReadJsonFile(path), path, errors);
      for (const std::string& e : errors) log::Error(e);
    } catch (const ContentError& e) {
      log::Error(e.what());
    }
    return s;
  }();
  return settings;
}
}  // namespace

PhysicsSettings PhysicsSettings::FromJson(const Json& j, const std::string& file, std::vector<std::string>& errors) {
  PhysicsSettings s;
  if (!j.is_object()) {
    errors.push_back(file + ": expected an object");
    return s;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "ignoreLayerCollisions") errors.push_back(file + ": " + it.key() + ": unknown field");
  auto list = j.find("ignoreLayerCollisions");
  if (list == j.end()) return s;
  if (!list->is_array()) {
    errors.push_back(file + ": ignoreLayerCollisions: expected a list of layer pairs");
    return s;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& e = (*list)[i];
    // Range-checked as long long before narrowing: 4294967297 is rejected here, where a 32-bit int
    // could wrap it to 1.
    auto layer = [](const Json& v) { return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 31; };
    if (!e.is_array() || e.size() != 2 || !layer(e[0]) || !layer(e[1])) {
      errors.push_back(file + ": ignoreLayerCollisions[" + std::to_string(i) + "]: expected two layers within 0..31");
      continue;
    }
    s.ignoreLayerCollisions.push_back({e[0].get<int>(), e[1].get<int>()});
  }
  return s;
}

const PhysicsSettings& PhysicsSettings::Shared() { return SharedValue(); }
void PhysicsSettings::SetShared(PhysicsSettings s) { SharedValue() = std::move(s); }

}  // namespace hc
