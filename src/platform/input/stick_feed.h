#pragma once
// Drives the on-screen movement joystick from a direction (keyboard keys or a gamepad stick), through a
// pointer of its own, so the stick moves and reports exactly as under a finger. While a real finger holds
// the stick the direction is ignored.
#include "platform/math.h"

namespace hc {

class World;

class StickFeed {
 public:
  static constexpr int kPointerId = 900;
  // Call once per frame before the world's tick with the wanted direction (each axis -1..1; zero releases).
  void Feed(World& world, Vec2 direction);
  bool holding() const { return holding_; }

 private:
  bool holding_ = false;
  Vec2 centre_{0, 0};
};

}  // namespace hc
