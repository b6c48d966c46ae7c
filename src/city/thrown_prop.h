#pragma once
// A prop in the air after the melee hero threw it. It flies its arc by itself (the physics would have it
// bounce off its thrower), sweeps the stretch it flew each step, and the first enemy or car it passes by
// takes the prop's blow; then it drops. Where it meets the ground or a wall it comes to lie, solid again,
// and can be picked up once more.
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

class ThrowableProp;

class ThrownProp : public Behaviour {
 public:
  Vec3 velocity{0, 0, 0};
  ObjectRef thrower;  // never struck by its own throw
  HC_FIELDS(ThrownProp, velocity, thrower)

  // How near the flying prop passes to what it strikes.
  static constexpr float kStrikeRadius = 1.5f;
  // A throw that meets nothing comes down after this long wherever it is.
  static constexpr float kLongestFlight = 4;
  // Of its speed, what a prop keeps after striking someone: it drops at their feet.
  static constexpr float kKeptAfterStrike = 0.15f;

  void Start() override;
  void FixedUpdate() override;

  // The thing struck by a prop passing `at` (an enemy or a car that takes blows), or null.
  static SceneObject* StruckAt(World& world, const Vec3& at, const SceneObject* thrower);

 private:
  ThrowableProp* Prop() const;
  // Lays the prop down at `ground`, lying along its flight, solid again.
  void Land(const Vec3& ground);
  double landBy_ = 0;
  bool struck_ = false;
};

}  // namespace hc
