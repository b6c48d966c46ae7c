#pragma once
// The attack helicopter. It flies by itself, off the navigation mesh: every physics step it closes in on
// the hero until it is within `disPlayer` horizontally, climbs instead when a building is less than 2
// ahead, keeps between `plyerHeight.x` and `plyerHeight.y` above the hero, and while it is above that band
// over a building it climbs clear of the roof and circles the hero. Every frame it faces the hero and,
// within `attackArea.y`, fires its gun and deals `attackDamage` every `attackFrequencyDefault` seconds.
// The rays see only the layers `groundLayer` and `buildingLayer`, which the scene must set.
// Killed, it pays its rewards and vanishes at once; it holds fire while the game is paused. Helicopters of
// one spawner keep `kKeepApart` from each other.
#include "enemies/health_bar_enemy.h"
#include "enemies/enemy_spawner.h"

namespace hc {

struct RaycastHit;

class HelicopterMove : public HealthBarEnemy {
 public:
  Handle<EnemySpawner> bornEnemySystem;
  ObjectRef moveTargetr;          // what it follows and faces: the hero
  float disPlayer = 18;           // horizontal distance inside which it stops approaching
  float disBuilding = 3;
  float height = 5;               // clearance kept above the ground
  Vec2 plyerHeight{0, 0};         // lowest and highest height above the hero
  float disBuildingHeight = 18;   // climb while a roof below is closer than this
  int groundLayer = 0;
  int buildingLayer = 0;
  Vec3 targetMovePos{0, 0, 0};    // the position built for this step
  Vec2 attackArea{0, 30};         // y: attack range
  Vec2 attackDamage{1, 3};        // damage range of one attack
  float attackFrequencyDefault = 0.2f;
  ObjectRef attackCtrl;              // the gun: the object of the first Gun among the children unless set
  float attackFrequency = 0;      // time left until the next attack
  HC_FIELDS_BASE(HelicopterMove, HealthBarEnemy, bornEnemySystem, moveTargetr, disPlayer, disBuilding, height, plyerHeight,
                 disBuildingHeight, groundLayer, buildingLayer, targetMovePos, attackArea, attackDamage,
                 (attackFrequencyDefault, "attackFrequencyDefacult"), (attackCtrl, "fitCtrl"), attackFrequency)
  HC_CONTENT_KEY("AirMove")
  HC_OPERATIONS(PlaneMove, AttackPlayer)

  static constexpr float kApproachStep = 0.1f;  // per physics step
  static constexpr float kWallClimb = 10;       // per second
  static constexpr float kBandSpeed = 4;        // per second
  static constexpr float kCircleDegrees = 30;   // per second
  static constexpr float kWallDistance = 2;
  static constexpr float kRemoveAfterLeaving = 0.2f;
  // Helicopters of one spawner closer than this (horizontally) drift apart at up to kApartSpeed per
  // second: about the length of the body's trigger box, so no one flies inside another.
  static constexpr float kKeepApart = 16;
  static constexpr float kApartSpeed = 4;
  // The answers of a look down: over a building, room to descend, hold.
  enum Below { kOverBuilding = 1, kDescend = 2, kHold = 3 };

  HelicopterMove();
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void FixedUpdate() override { PlaneMove(); }
  void Update() override;
  void OnTriggerEnter(Collider& other) override { Nudged(other, true); }
  void OnTriggerStay(Collider& other) override { Nudged(other, true); }
  void OnTriggerExit(Collider& other) override { Nudged(other, false); }

  void SetInfo(EnemySpawner* system);
  void PlaneMove();
  void MoveUP();
  int DownHasBuilding();
  bool ForwardBuilding();
  int RayCast(const RaycastHit& hit);
  void AttackPlayer();
  // The helicopter's death: rewards, the death sound, gone at once.
  void Die() override;

 protected:
  bool ShowsBarOnDeath() const override { return false; }

 private:
  SceneObject* Hero();
  bool Ray(const Vec3& from, const Vec3& direction, RaycastHit& hit);
  void GunOn(bool on);
  void Nudged(Collider& other, bool overlapping);
  Vec3 AwayFromOthers(const Vec3& pos) const;
  float dt_ = 0.02f;
  bool reportedNoGun_ = false;
};

}  // namespace hc
