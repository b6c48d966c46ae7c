/*
 * Maps key names to HUD controls and works those controls with simulated fingers. KeyMap holds the
 * table, which starts from the defaults and passes through the settings store as JSON.
 * HeldControls takes a control string of the kind the table holds, puts a pointer on the matching
 * object and remembers it under the key. Each press needs a later release of the same key, or its
 * pointer stays down.
 */
#include "platform/input/key_map.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"
#include "platform/settings_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "platform/world.h"

namespace hc {

KeyMap::KeyMap() : bindings_(Defaults()) {}

namespace {
// The HUD's controls by its own button names. The number keys hold the skill in that place for either
// hero kind (the melee hero has four, the flying one five).
constexpr const char* kFlyUp = "FlyBtn@up";
constexpr const char* kFlyDown = "FlyBtn@down";
constexpr const char* kMech = "UpISBtn|DownISBtn";
constexpr const char* kProp = "GetThingBtn|ThrowThingBtn";
const char* const kSkills[] = {"HulkSkill0|IronSkill0", "HulkSkill1|IronSkill1", "HulkSkill2|IronSkill2",
                               "HulkSkill3|IronSkill3", "IronSkill4"};
}  // namespace

// Shares its constants with Defaults(), so a bound target can equal the text listed here exactly.
// "SettingBtn" and "OkBtn" have default keys but are not listed.
const std::vector<KeyMap::Control>& KeyMap::Controls() {
  static const std::vector<Control> list = {
      {"上升", kFlyUp},           {"下降", kFlyDown},         {"落地", "FlyBtn"},
      {"滑翔", "GlidingBtn"},     {"攻击", "HulkFitBtn"},     {"普通攻击", "NormalSwitch"},
      {"特殊攻击", "SpecialSwitch"}, {"技能一", kSkills[0]},   {"技能二", kSkills[1]},
      {"技能三", kSkills[2]},     {"技能四", kSkills[3]},     {"技能五", kSkills[4]},
      {"能量球", "GiftEnergy"},   {"力量", "GiftPower"},      {"回血", "Heal"},
      {"看视频回血", "HealVideo"}, {"机甲", kMech},            {"开火", "IsFireBtn"},
      {"飞弹", "IsRocketBtn"},    {"清除罪恶", "ClearCrimeBtn"}, {"拾取/投掷", kProp}};
  return list;
}

std::map<std::string, std::string> KeyMap::Defaults() {
  return {{"space", kFlyUp},        {"left shift", kFlyDown},   {"x", "FlyBtn"},
          {"g", "GlidingBtn"},      {"j", "HulkFitBtn"},        {"q", "NormalSwitch"},
          {"t", "SpecialSwitch"},   {"1", kSkills[0]},          {"2", kSkills[1]},
          {"3", kSkills[2]},        {"4", kSkills[3]},          {"5", kSkills[4]},
          {"6", "GiftEnergy"},      {"7", "GiftPower"},         {"8", "Heal"},
          {"h", "HealVideo"},       {"e", kMech},               {"f", "IsFireBtn"},
          {"r", "IsRocketBtn"},     {"c", "ClearCrimeBtn"},     {"escape", "SettingBtn"},
          {"return", "OkBtn"},      {"l", kProp},
          {"gamepad a", kFlyUp},    {"gamepad b", kFlyDown},    {"gamepad leftstick", "FlyBtn"},
          {"gamepad x", "HulkFitBtn"}, {"gamepad y", kMech},    {"gamepad rightshoulder", "IsFireBtn"},
          {"gamepad leftshoulder", kSkills[0]}, {"gamepad dpup", kSkills[1]}, {"gamepad dpright", kSkills[2]},
          {"gamepad dpdown", kSkills[3]}, {"gamepad dpleft", kSkills[4]}, {"gamepad back", "GlidingBtn"},
          {"gamepad rightstick", "IsRocketBtn"}, {"gamepad start", "SettingBtn"}, {"gamepad righttrigger", kProp}};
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
  // Starting from the defaults gives a key that the store lacks its default binding, and drops
  // changes that were not saved.
  bindings_ = Defaults();
  std::string text = store.GetString(kStoreKey, "");
  if (text.empty()) return;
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
    if (value.get<std::string>().empty()) bindings_.erase(key);
    else bindings_[key] = value.get<std::string>();
  }
}

// Writes the whole map, defaults included, so a later change to Defaults() does not reach a key
// already stored.
void KeyMap::Save(SettingsStore& store) const {
  Json j = Json::object();
  // Unbound defaults are written as empty names so they stay unbound after a restart.
  for (const auto& [key, target] : Defaults())
    if (!bindings_.count(key)) j[key] = "";
  for (const auto& [key, target] : bindings_) j[key] = target;
  store.SetString(kStoreKey, j.dump());
}

// Searches the whole scene for one name before trying the next: for "A|B" an active A wins even if
// B comes earlier in the hierarchy. Null if none is found.
SceneObject* FindActiveNamed(World& world, const std::string& name) {
  if (const size_t bar = name.find('|'); bar != std::string::npos) {
    if (SceneObject* o = FindActiveNamed(world, name.substr(0, bar))) return o;
    return FindActiveNamed(world, name.substr(bar + 1));
  }
  // Roots and children are pushed in reverse so they pop in hierarchy order, a parent before its
  // children.
  std::vector<SceneObject*> stack(world.roots().rbegin(), world.roots().rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // The children are not pushed either, so the whole subtree is passed over.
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

// Lifting the key's earlier finger first keeps one finger per key; overwriting its entry would
// lose the pointer number needed to lift it. After false the key holds nothing.
bool HeldControls::Press(World& world, const std::string& key, const std::string& control) {
  Release(world, key);
  std::string names = control;
  float drag = 0;
  // "FlyBtn@up" becomes "FlyBtn" with drag 1. The suffix ends the whole string, so it applies to
  // whichever name joined by "|" is found.
  for (auto [suffix, dir] : {std::pair{"@up", 1.0f}, std::pair{"@down", -1.0f}}) {
    const std::string s = suffix;
    if (names.size() > s.size() && names.compare(names.size() - s.size(), s.size(), s) == 0) {
      names.resize(names.size() - s.size());
      drag = dir;
    }
  }
  SceneObject* o = FindActiveNamed(world, names);
  if (!o) return false;
  // Takes the lowest free number, so keys held together never share a pointer: with 910 and 911 in
  // use the next is 912.
  int pointer = kFirstPointer;
  while (std::any_of(held_.begin(), held_.end(), [&](const auto& h) { return h.second.pointer == pointer; })) ++pointer;
  Vec2 at = ScreenCentre(*o);
  auto& ui = world.Service<UIInput>();
  ui.PointerDown(pointer, at);
  if (drag != 0) {
    auto c = RectTransformUtility::GetWorldCorners(*o);
    // From a centre at y 70 and a height of 60, "@up" drags to 130 and "@down" to 10. The changed
    // position is stored, so the finger lifts where the drag ended.
    at.y += drag * std::abs(c[2].y - c[0].y);
    ui.PointerMove(pointer, at);
  }
  held_[key] = {pointer, at};
  return true;
}

// Uses the stored position and does not look the control up again. A key that holds nothing is
// ignored.
void HeldControls::Release(World& world, const std::string& key) {
  auto it = held_.find(key);
  if (it == held_.end()) return;
  world.Service<UIInput>().PointerUp(it->second.pointer, it->second.at);
  held_.erase(it);
}

// Release() erases the entry, so begin() is taken afresh each time. The key passed refers into
// that entry, so Release() must not read it after the erase.
void HeldControls::ReleaseAll(World& world) {
  while (!held_.empty()) Release(world, held_.begin()->first);
}

}  // namespace hc
