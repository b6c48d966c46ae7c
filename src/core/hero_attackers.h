#pragma once
// Who lately hurt the hero: each enemy attack that lands on the hero notes its attacker here, so the
// screen can mark attackers the player cannot see. Only the look reads it; the game never does.
//
//   HeroAttackers::Note(world(), object());                  // where an attack takes the hero's hit points
//   world.Service<HeroAttackers>().HitWithin(soldier, 3);     // true for 3 s of game time after its hit
#include <vector>

#include "platform/handle.h"
#include "platform/world_system.h"

namespace hc {

class HeroAttackers : public WorldSystem {
 public:
  explicit HeroAttackers(World& world) : world_(world) {}
  static void Note(World& world, const SceneObject& attacker);

  // Attackers whose last hit landed at most `seconds` ago, the latest first.
  std::vector<SceneObject*> Within(float seconds) const;
  bool HitWithin(const SceneObject& attacker, float seconds) const;

 private:
  struct Hit {
    ObjectRef who;
    float at;
  };
  World& world_;
  std::vector<Hit> hits_;  // one per attacker, the latest last
};

}  // namespace hc
