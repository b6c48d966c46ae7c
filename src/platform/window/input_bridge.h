#pragma once
// Turns the window's events into the game's input: the mouse acts as a finger on the UI (and as the
// mouse), touches are fingers, the keyboard feeds keys, the movement stick (WASD and arrows) and the HUD's
// key map; a right-button drag turns the camera (mouse deltas); a game controller's left stick moves,
// its right stick turns, its buttons are keys ("gamepad a", "gamepad start"...).
#include <SDL.h>

#include <map>
#include <string>

#include "platform/input/key_map.h"
#include "platform/input/stick_feed.h"

namespace hc {

class World;

class InputBridge {
 public:
  explicit InputBridge(World& world);
  ~InputBridge();
  // One window event; `height` is the drawable height (SDL's y runs down, the game's up).
  void Handle(const SDL_Event& e, int width, int height, float pixelRatio);
  // Once per frame before the tick: the stick and the controller's sticks.
  void BeginFrame();
  KeyMap& keyMap() { return keyMap_; }

 private:
  void Key(const std::string& name, bool down);
  void Trigger(bool right, float pull);
  World& world_;
  KeyMap keyMap_;
  HeldControls held_;
  std::string savedMap_;  // the stored map keyMap_ was read from
  StickFeed stick_;
  bool mouseDown_ = false, turning_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  float padLeft_[2] = {0, 0}, padRight_[2] = {0, 0};
  bool padTrigger_[2] = {false, false};
};

// The game's name of an SDL key ("a", "left shift", "escape", "f1"...).
std::string KeyName(SDL_Keycode key);

}  // namespace hc
