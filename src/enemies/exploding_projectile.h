#pragma once
// The bullet a gun fires: a rigid body that sweeps the path it travelled every physics step, hurts what it
// passed through ("BeAttack" with attackPower + 1 to enemies and cars, 1 point to the hero from the enemies'
// side) and leaves an impact effect. It lives 2 s at most.
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"

namespace hc {

// A behaviour riding on a bullet beside its ExplodingProjectile that shows something of its own where the
// bullet strikes (a wingman's shot bursts into its impact effect).
class BulletImpactListener {
 public:
  virtual ~BulletImpactListener() = default;
  virtual void OnBulletImpact() = 0;
};

class ExplodingProjectile : public Behaviour {
 public:
  ObjectRef impactTemplate;
  ObjectRef explosionTemplate;
  float thrust = 0;
  Handle<Rigidbody> thisRigidbody;
  ObjectRef particleKillGroup;  // trail switched off on impact
  Handle<Collider> thisCollider;
  bool LookRotation = true;     // turn along the velocity
  bool Missile = false;
  ObjectRef missileTarget;      // the object tagged "Target"
  float projectileSpeed = 0;
  float projectileSpeedMultiplier = 0;
  bool ignorePrevRotation = false;
  bool explodeOnTimer = false;
  float explosionTimer = 0;
  float timer = 0;              // age
  Vec3 previousPosition{0, 0, 0};
  bool isPlayer = false;
  int attackPower = 0;
  int attackIndex = 0;             // -1: flies through everything but the ground
  HC_FIELDS(ExplodingProjectile, impactTemplate, explosionTemplate, thrust, thisRigidbody, particleKillGroup,
            thisCollider, LookRotation, Missile, missileTarget, projectileSpeed, projectileSpeedMultiplier,
            ignorePrevRotation, explodeOnTimer, explosionTimer, timer, previousPosition, isPlayer,
            (attackPower, "fitPower"), (attackIndex, "fitIndex"))

  static constexpr float kLifetime = 2;

  // The one who fired (set by the gun for each flight): the bullet passes through it and its parts and
  // never hurts them, so an armoured car firing at the hero beside it cannot wreck itself.
  ObjectRef shooter;

  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& c) override;

  bool ended() const { return ended_; }

 private:
  void Sweep();
  // True when the bullet stops here.
  bool OnSweepHit(const RaycastHit& hit);
  void Impact(const Vec3& point, const Vec3& normal, bool rotated);
  void TellImpact();
  void End();
  void Explode();
  // An impact or explosion effect, from the pool.
  void SpawnEffect(const SceneObject& tpl, const Vec3& at, const Quat& rotation);
  bool ended_ = false;
  bool exploded_ = false;
};

}  // namespace hc
