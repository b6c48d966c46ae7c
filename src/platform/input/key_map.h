#pragma once
// The keys that press the HUD's buttons. A key maps to the name of a button object; pressing the key taps
// that button (the first active one of that name) as a finger would, so buttons that act on press and
// buttons that act on click both respond. The map starts from defaults and the player's changes are kept
// in the settings store under "keyMap" (a JSON object of key name to button name).
#include <map>
#include <string>

#include "platform/math.h"

namespace hc {

class World;
class SceneObject;
class SettingsStore;

class KeyMap {
 public:
  static constexpr const char* kStoreKey = "keyMap";
  KeyMap();
  const std::map<std::string, std::string>& bindings() const { return bindings_; }
  // The button name for a key ("" when unbound).
  std::string Target(const std::string& key) const;
  // Binds (or, with an empty target, unbinds) a key and saves the map.
  void Set(SettingsStore& store, const std::string& key, const std::string& target);
  // Defaults overlaid with what the store holds; a damaged entry is reported and the defaults kept.
  void Load(SettingsStore& store);
  void Save(SettingsStore& store) const;
  static std::map<std::string, std::string> Defaults();

 private:
  std::map<std::string, std::string> bindings_;
};

// The first active object of that name that is drawn on a canvas, searched in hierarchy order.
SceneObject* FindActiveNamed(World& world, const std::string& name);
// The centre of a UI object's rectangle in screen pixels.
Vec2 ScreenCentre(const SceneObject& o);

}  // namespace hc
