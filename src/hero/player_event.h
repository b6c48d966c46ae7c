#pragma once
// The hero's per-kind jobs, beside PlayerCtrl: at creation it dresses the model in the chosen skin (and a
// worn skin unlocks the melee skill of the same number); each frame the gun hero faces and fires at the
// locked target, while the melee hero crushes what it touches during invincibility.
#include "platform/behaviour.h"

namespace hc {

class PlayerEvent : public Behaviour {
 public:
  HC_FIELDS(PlayerEvent)

  // Reach of the invincible melee hero's crush, and its damage.
  static constexpr float kCrushEnemyDistance = 2;
  static constexpr float kCrushCarDistance = 3;
  static constexpr int kCrushDamage = 10000;

  void Awake() override;
  void Update() override;
};

}  // namespace hc
