#pragma once
// What the bot sees of the screens: which panels and controls are shown, whether a button can be pressed,
// and where a control sits in screen pixels. It reads the UI the player sees and never calls game code.
#include <string_view>

#include "platform/math.h"
#include "platform/world.h"

namespace hc::autoplay {

class ScreenView {
 public:
  explicit ScreenView(World& world) : world_(world) {}

  // An object of the running scene by its path from a root ("GameUI/Canvas/MainPanel"), inactive ones
  // included; null when there is none.
  SceneObject* At(std::string_view path) const;
  bool Shown(std::string_view path) const;
  // Shown, with a button that takes presses.
  bool Pressable(std::string_view path) const;
  // Pressable, and a press at its middle lands on it: nothing lies over it (a loading screen still
  // fading, a tutorial's mask outside its hole).
  bool Reachable(std::string_view path) const;
  // The middle of a control's rectangle in screen pixels.
  static Vec2 CentreOf(const SceneObject& control);
  const std::string& scene() const { return world_.activeSceneName(); }

 private:
  World& world_;
};

}  // namespace hc::autoplay
