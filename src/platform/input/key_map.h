#pragma once
// The keys that press the HUD's buttons. A key maps to a control: the name of a button object, or several
// names joined by "|" (the first active one answers, so one key serves the control each hero kind shows in
// that place), optionally ending in "@up" or "@down" (the press then drags up or down by the control's
// height, as a finger pushes the fly button). Holding the key holds a finger on that control and letting
// go lifts it, so buttons that act on press, on release or on click all respond. The map starts from
// defaults and the player's changes are kept in the settings store under "keyMap" (a JSON object of key
// name to control).
#include <map>
#include <string>
#include <vector>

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
  // The controls the settings panel lists, with their labels.
  struct Control {
    const char* label;
    const char* control;
  };
  static const std::vector<Control>& Controls();

 private:
  std::map<std::string, std::string> bindings_;
};

// The first active object of that name that is drawn on a canvas, searched in hierarchy order; of names
// joined by "|", the first that has one.
SceneObject* FindActiveNamed(World& world, const std::string& name);

// The fingers the keys hold on the HUD: a key going down puts a finger on its control (dragged for an
// "@up" or "@down" control), the same key going up lifts it where it is.
class HeldControls {
 public:
  // True when the control was found and pressed.
  bool Press(World& world, const std::string& key, const std::string& control);
  void Release(World& world, const std::string& key);
  // Lifts every finger (the window lost the keys, or the scene changes).
  void ReleaseAll(World& world);
  static constexpr int kFirstPointer = 910;

 private:
  struct Held {
    int pointer;
    Vec2 at;
  };
  std::map<std::string, Held> held_;
};
// The centre of a UI object's rectangle in screen pixels.
Vec2 ScreenCentre(const SceneObject& o);

}  // namespace hc
