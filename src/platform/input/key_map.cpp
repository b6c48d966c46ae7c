/*
 * Holds the table from key name to HUD button name and finds the scene object and screen point
 * such a name stands for. Lookups read the table in memory; Set changes one entry and at once
 * writes the whole table to the settings store as JSON text. The constructor fills in the defaults
 * alone, so stored choices take effect after Load.
 */
#include "platform/input/key_map.h"

#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"
#include "platform/settings_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace hc {

KeyMap::KeyMap() : bindings_(Defaults()) {}

std::map<std::string, std::string> KeyMap::Defaults() {
  // The HUD's own button names: flight, the melee attack, and the skill row on the number keys.
  return {{"space", "FlyBtn"},         {"j", "HulkFitBtn"},         {"escape", "SettingBtn"},
          {"1", "SkillBtn1"},           {"2", "SkillBtn2"},          {"3", "SkillBtn3"},
          {"4", "SkillBtn4"},           {"5", "SkillBtn5"},          {"gamepad a", "FlyBtn"},
          {"gamepad x", "HulkFitBtn"},  {"gamepad start", "SettingBtn"}};
}

std::string KeyMap::Target(const std::string& key) const {
  auto it = bindings_.find(key);
  return it == bindings_.end() ? "" : it->second;
}

void KeyMap::Set(SettingsStore& store, const std::string& key, const std::string& target) {
  if (target.empty()) bindings_.erase(key);
  else bindings_[key] = target;
  Save(store);
}

void KeyMap::Load(SettingsStore& store) {
  // Starting over from the defaults makes the result depend on the store alone, not on earlier
  // bindings.
  bindings_ = Defaults();
  std::string text = store.GetString(kStoreKey, "");
  if (text.empty()) return;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check catches.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::Warning("settings \"{}\" is not a key map; the default keys are used", kStoreKey);
    return;
  }
  for (auto& [key, value] : j.items()) {
    if (!value.is_string()) {
      log::Warning("settings \"{}\": key \"{}\" is not bound to a button name; kept as default", kStoreKey, key);
      continue;
    }
    // An empty name is the mark Save leaves for an unbound default: a stored "j" with "" removes
    // the HulkFitBtn binding.
    if (value.get<std::string>().empty()) bindings_.erase(key);
    else bindings_[key] = value.get<std::string>();
  }
}

void KeyMap::Save(SettingsStore& store) const {
  Json j = Json::object();
  // Unbound defaults are written as empty names so they stay unbound after a restart.
  for (const auto& [key, target] : Defaults())
    if (!bindings_.count(key)) j[key] = "";
  for (const auto& [key, target] : bindings_) j[key] = target;
  store.SetString(kStoreKey, j.dump());
}

SceneObject* FindActiveNamed(World& world, const std::string& name) {
  // Roots and children are pushed in reverse so the first sibling is popped first; an inactive
  // object drops its whole subtree.
  std::vector<SceneObject*> stack(world.roots().rbegin(), world.roots().rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (o->name() == name) return o;
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

Vec2 ScreenCentre(const SceneObject& o) {
  auto c = RectTransformUtility::GetWorldCorners(o);
  return Vec2((c[0] + c[2]) * 0.5f);
}

}  // namespace hc
