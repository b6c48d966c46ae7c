#pragma once
// A wingman's shot: it flies with its particle trail, arms its sphere collider 0.75 s after it appears
// and lasts 2 s; on its first contact it bursts into its impact effect, leaving its trails to fade. Riding
// on a gun's bullet (which does the shot's damage), it bursts where the bullet strikes too.
#include <vector>

#include "enemies/exploding_projectile.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

class WingmanShot : public Behaviour, public BulletImpactListener {
 public:
  ObjectRef impactParticle;      // templates, replaced by their clones once spawned
  ObjectRef projectileParticle;
  ObjectRef muzzleParticle;
  std::vector<ObjectRef> trailParticles;
  Vec3 impactNormal{0, 0, 0};
  bool hasCollided = false;
  HC_FIELDS(WingmanShot, impactParticle, projectileParticle, muzzleParticle, trailParticles, impactNormal,
            hasCollided)
  HC_CONTENT_KEY("MagicProjectileScript")
  HC_OPERATIONS((SetAttackActive, "SetFitActive"))

  static constexpr float kArmAfter = 0.75f;
  static constexpr float kLife = 2;
  static constexpr int kDamage = 2;

  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& c) override;
  // Arms the collider; the shot goes 2 s later.
  void SetAttackActive();
  void OnBulletImpact() override;

 private:
  void Impact(SceneObject* struck);
};

}  // namespace hc
