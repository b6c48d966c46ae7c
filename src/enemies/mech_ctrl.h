#pragma once
// The mech: a large walking machine placed in the scene, in one of two roles chosen per instance.
//
// As an enemy (`isEnemy`) it turns toward the hero and, while the hero is within `kAttackRange`, fires a
// series of 30 gun bursts and then two homing missiles, over and over. A burst hurts the hero only if
// nothing solid stands between them and the game is not paused. A dead mech, or one whose hero has walked
// off, stops at once: no burst, no missile and no damage comes from it afterwards.
//
// As a vehicle (tag "IS") the hero boards it: standing in its trigger shows the HUD's board button and
// makes it the game manager's `IS`; the HUD then carries it on the hero, and the HUD's fire and missile
// buttons reach ShootStart, ShootEnd and OnMissileBtnClick (two missiles from the shoulders, and a salvo
// from the gun's second ammunition kind). Its walking animation stamps crushing
// footprints (OnMoveEffect). The mech needs a child named "Seat" (where the driver sits); a mech without
// one says so once and cannot be boarded.
//
// The game manager's enemy list holds the mech only while it is an enemy worth attacking: an enemy-role
// mech that is alive. A dead mech and the player's own vehicle are never targets of the hero's side.
#include <vector>

#include "enemies/damageable.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

class Animator;
class Gun;

class MechCtrl : public Behaviour, public Damageable {
 public:
  ObjectRef leftShootTrans;     // its first child is the gun
  ObjectRef rightShootTrans;    // (not used)
  ObjectRef leftMissileMount;    // missile launch points; their children are the launch flight's waypoints
  ObjectRef rightMissileMount;
  std::vector<ObjectRef> MissileData;  // entry 1 is the missile template
  int defcultBlood = 1000;      // the bar's 100 %
  int HP = 1000;
  bool isEnemy = false;         // attacks the hero on its own
  bool canAttack = false;          // the hero is in range (enemy role)
  bool isShootTrue = false;     // a gun sequence is running
  ObjectRef hpCube;             // the health bar; its fill is the child "Bar" (else the first child)
  bool isShooting = false;      // a missile launch is running
  ObjectRef leftFootFx;         // footprint effects, cloned where they stand
  ObjectRef rightFootFx;
  HC_FIELDS(MechCtrl, leftShootTrans, rightShootTrans, (leftMissileMount, "leftFeiDanTrans"),
            (rightMissileMount, "rightFeiDanTrans"), (MissileData, "BullectData"),
            defcultBlood, HP,
            isEnemy, (canAttack, "canFit"), isShootTrue, hpCube, isShooting, leftFootFx, rightFootFx)
  HC_CONTENT_KEY("IsCtrl")
  HC_OPERATIONS(BeAttack, ShootStart, ShootEnd, (OnMissileBtnClick, "OnFeiDanBtnClick"), ShootPlayer, OnMoveEffect,
                OnMoveAudioEffect,
                BloodShow, EffectBroken)

  static constexpr float kAttackRange = 15;       // the enemy role attacks a hero closer than this
  static constexpr int kBursts = 30;           // bursts of one enemy series
  static constexpr float kBurstGap = 0.3f;
  static constexpr int kBurstDamage = 5;       // per burst that reaches the hero
  static constexpr float kDriverBurst = 0.15f; // the driver's gun: on and off for this long
  static constexpr const char* kSeat = "Seat";
  static constexpr int kSalvoKind = 1;          // the gun's ammunition kind its salvo fires
  static constexpr float kSalvoFlight = 0.7f;   // the salvo's launch and steering, while the gun stays on

  // Damage: ignored at 0 HP; the fill and the damage effects follow; 0 HP sets "Die" and stops the attack.
  void BeAttack(int damage) override;
  // The driver's fire button, pressed and released; both only for the mech the hero stands by or drives.
  void ShootStart();
  void ShootEnd();
  // The driver's missile button: two missiles unless a launch runs.
  void OnMissileBtnClick();
  // The enemy role's attack: one series at a time.
  void ShootPlayer();
  // Animation events of the walk: a footprint under the foot that lands, and the step's sound.
  void OnMoveEffect(int isLeft);
  void OnMoveAudioEffect();
  // The bar's fill at HP / defcultBlood; the mech's bar never hides.
  void BloodShow() override;
  void EffectBroken();
  Sequence HideHP() override;
  void Die() override {}
  int GetHP() override { return HP; }

  bool alive() const { return HP > 0; }
  // The hero drives this mech now.
  bool driven() const;
  // The mech has its seat and may be boarded.
  bool boardable() const { return hasSeat_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Sequence DriverGun();
  Sequence EnemyAttack();
  Sequence DriverMissiles();
  void FireSalvo();
  SceneObject* SpawnMissile(SceneObject& launchPoint);
  // One missile from each launch point there is, left first.
  std::vector<ObjectRef> SpawnMissilePair();
  Gun* MountedGun() const;
  void SetGunActive(bool on);
  void StopEnemyAttack();
  // Whether a burst aimed from the gun reaches the hero (nothing solid in between).
  bool ReachesHero(const SceneObject& hero) const;
  void UpdateEnemyList();
  void SetDie();
  Animator* Anim() const;
  static bool IsHero(const SceneObject& o);

  SequenceHandle gunSeq_;
  // Enemy series: a new one starts while the last one launches its missiles.
  std::vector<SequenceHandle> enemySeqs_;
  std::vector<ObjectRef> launched_;  // the enemy role's missiles in flight
  SequenceHandle missileSeq_;
  ScheduledCallId salvoOff_;
  bool hasSeat_ = false;
  bool listed_ = false;
  bool wasDriven_ = false;
};

}  // namespace hc
