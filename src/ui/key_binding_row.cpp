/*
 * Shows and changes the keys bound to one action. A click starts the wait, Update takes the next
 * keyboard key and writes it to the settings store, and Show reads the store again for the label.
 */
#include "ui/key_binding_row.h"

#include "platform/behaviour_registry.h"
#include "platform/input/input.h"
#include "platform/input/key_map.h"
#include "platform/preferences.h"
#include "platform/world.h"

namespace hc {

namespace {
bool IsGamepad(const std::string& key) { return key.rfind("gamepad ", 0) == 0; }
bool IsMouse(const std::string& key) { return key.rfind("mouse ", 0) == 0; }
}  // namespace

void KeyBindingRow::OnEnable() {
  listening_ = false;
  Show();
}

void KeyBindingRow::OnPointerClick(PointerEventData&) {
  listening_ = true;
  clickFrame_ = world().time().frameCount;
  if (Text* t = keyText.get()) t->text = "请按键…";
}

void KeyBindingRow::Update() {
  // The click's own frame is skipped: the key that opened the wait (a tap bound to a key) is not the answer.
  if (!listening_ || world().time().frameCount <= clickFrame_) return;
  for (const std::string& key : world().Service<Input>().KeysDown()) {
    // Mouse and controller presses do not end the wait; the row goes on listening for a keyboard
    // key.
    if (IsMouse(key) || IsGamepad(key)) continue;
    listening_ = false;
    if (key != "escape" && !action.empty()) {
      SettingsStore& store = world().Service<Preferences>().store();
      KeyMap map;
      map.Load(store);
      // The loop walks a copy because Set changes the map. If FlyBtn was on f and g is pressed, f
      // is emptied here and g is bound after the loop.
      for (const auto& [bound, target] : std::map<std::string, std::string>(map.bindings()))
        if (target == action && !IsGamepad(bound) && bound != key) map.Set(store, bound, "");
      map.Set(store, key, action);
    }
    Show();
    return;
  }
}

void KeyBindingRow::Show() {
  Text* t = keyText.get();
  if (!t) return;
  KeyMap map;
  map.Load(world().Service<Preferences>().store());
  std::string keys;
  for (const auto& [key, target] : map.bindings())
    if (target == action && !IsGamepad(key)) keys += (keys.empty() ? "" : " / ") + key;
  t->text = keys.empty() ? "未设置" : keys;
}

HC_REGISTER_BEHAVIOUR(KeyBindingRow);

}  // namespace hc
