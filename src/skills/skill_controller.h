#pragma once
// The hero's skill controller, on the hero model's root node (a child of the object carrying PlayerCtrl).
// It owns the gun hero's normal-attack loop, the eight gift skills started from the HUD and the melee
// hero's animation-event relay. The skills exclude each other through flags: `lockAttack` holds the normal
// attack, and the game manager's wuDiTime, isLayzer and lockTargetingOverlay are held by the skill that set
// them; a controller that goes away mid-skill hands back every flag it still holds.
#include <functional>
#include <string>
#include <vector>

#include "core/skill_kinds.h"
#include "enemies/gun.h"
#include "hero/melee_combos.h"
#include "hero/player_ctrl.h"
#include "platform/anim/animator.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

struct GiftSkillInfo {
  std::string giftSkillName;
  GiftSkillType skillType = GiftSkillType::SuperPower;
  ObjectRef skillObject;     // the skill's effect
  ObjectRef skillInitTrans;  // where the effect starts
  HC_STRUCT(GiftSkillInfo, giftSkillName, skillType, skillObject, skillInitTrans)
};

struct RocketLauncher {
  std::vector<ObjectRef> rocketMovePosList;  // rocket launch points, in order
  ObjectRef rocket;
  float rocketFireTime = 1;
  HC_STRUCT(RocketLauncher, rocketMovePosList, rocket, (rocketFireTime, "rocktFireTime"))
};

struct WingmanSlot {
  ObjectRef wingmanSlot;  // the wingman slot
  bool isInit = false;   // a wingman was already made for it
  HC_STRUCT(WingmanSlot, (wingmanSlot, "liaoJiTran"), isInit)
};

struct WingmanSquadron {
  std::vector<ObjectRef> robotMovePosList;
  std::vector<ObjectRef> robot;    // wingman templates
  std::vector<ObjectRef> fireList;  // wingman shot templates
  std::vector<ObjectRef> wingmen;
  std::vector<ObjectRef> robotList;
  std::vector<WingmanSlot> wingmanSlots;
  ObjectRef robotBornGroup;
  HC_STRUCT(WingmanSquadron, (robotMovePosList, "rebortMovePosList"), (robot, "rebort"), fireList, (wingmen, "liaoJi"),
            (robotList, "rebortList"), (wingmanSlots, "liaoJiTrans"), (robotBornGroup, "rebortBornGroup"))
};

class SkillController : public Behaviour {
 public:
  ObjectRef target;        // the last aim target taken by the normal attack
  bool isFiring = false;   // a target exists: the normal attack may fire
  Handle<hc::Gun> Gun;  // the hero's gun
  NormalSkillType normalSkillType = NormalSkillType::Gatling;
  SpecialSkillType specialSkillType = SpecialSkillType::Rocket;
  bool isAttacking = false;
  bool lockAttack = false;
  int attackDefault = 10;
  int attackLV = 0;
  int attackPowerTotal = 0;
  int attackPower = 10;
  RocketLauncher rocketInfo;
  bool isRocket = false;
  WingmanSquadron wingmanSquadron;
  Vec3 posSetr{0, 0, 0};
  bool initPlane = false;
  float waitTime = 0;
  std::vector<GiftSkillInfo> giftSkillInfo;
  float onGiftSuperPower = 10;
  float onGiftSuperPowerWait = 10;
  float nengliangdanIIscale = 3;
  float nengliangdanIIscaleTime = 0.5f;
  ObjectRef yuanQidan;
  Vec3 yuanQiDanPos{0, 0, 0};
  float layzerTime = 10;  // super-laser seconds left
  Handle<MeleeCombos> hulkCtrl;  // the melee hero's combo controller
  HC_FIELDS(SkillController, target, isFiring, (Gun, "projectileActor"), normalSkillType, specialSkillType,
            (isAttacking, "isFit"), (lockAttack, "lockFit"),
            (attackDefault, "fitDefault"), (attackLV, "fitLV"), (attackPowerTotal, "fitPowerTotal"),
            (attackPower, "fitPower"), (rocketInfo, "rocletInfo"), isRocket, (wingmanSquadron, "rebortClass"), posSetr,
            initPlane,
            waitTime,
            giftSkillInfo, onGiftSuperPower, onGiftSuperPowerWait, nengliangdanIIscale, nengliangdanIIscaleTime,
            yuanQidan, yuanQiDanPos, layzerTime, hulkCtrl)
  HC_CONTENT_KEY("PlayerSkillCtrlBase")
  HC_OPERATIONS(OnAnimStart, OnAnimCallBack, OnAnimEnd, MoveAudio, OnBigSkill, IsFire, FireCallBack, GetThing, GetThingEnd, ThrowThing, ThrowThingEnd, OnPutingFireOff,
                OnGiftSuperPower, OnGiftAirburstBomb, InitSuperLayzerSkill, InitDarkHole, OnGiftRecower,
                (OnInvincibleBtnClick, "OnWuDiBtnClick"), (OnLaserClick, "OnLayZerClick"),
                (OnGroundAttackClick, "OnFitGroundClick"),
                (GiftSuperPowerExit, "GiftSuperPowerExcit"), (ThrowEnergyOrb, "ThrowYuanQiDan"),
                (OnGroundPoundStart, "OnFitGroundStart"), (OnGroundPoundExit, "OnFitGroundExcit"), FallDown)

  // The normal attack's rhythm: a gatling burst is open this long, and the laser's burst is this many shots.
  static constexpr float kBurstSeconds = 0.1f;
  static constexpr int kLaserShots = 3;
  static constexpr int kLaserKindOffset = 17;
  // The super power's projectile kind offset.
  static constexpr int kSuperPowerAttackLV = 2;
  // Reach of the black hole and of the overhead laser, from the controller.
  static constexpr float kSkillReach = 50;
  static constexpr int kBlackHoleDamage = 1000;
  static constexpr int kOverheadLaserDamage = 10;
  static constexpr float kOverheadLaserTick = 0.05f;
  static constexpr int kHealSteps = 50;
  // Logged when a skill's entry is missing from giftSkillInfo, or names no effect.
  static constexpr const char* kNoGiftSkill = "gift skill \"{}\" has no entry with an effect in giftSkillInfo of \"{}\"";

  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Index of the first gift skill entry of that kind, or -1.
  int GetGiftSkill(GiftSkillType type) const;
  // Sets the collision layer of every descendant of t (children first, depth first), then of t.
  static void ChangeLayer(SceneObject& t, int layer);
  // Waits the seconds of game time, then calls back once.
  Sequence Delay(float seconds, std::function<void()> callBack);
  void InitCompanionPos();

  // The normal-attack loop of the gun hero; started once (a second call returns the running loop).
  SequenceHandle StartNormalAttack();
  // Stops the gun firing (a running burst ends at once).
  void OnPutingFireOff();

  // Gift skills, started from the HUD's buttons.
  void OnGiftSuperPower();
  void OnGiftAirburstBomb();
  void InitSuperLayzerSkill();
  void InitDarkHole();
  void OnGiftRecower();
  void OnInvincibleBtnClick();
  void OnLaserClick();
  void OnGroundAttackClick();
  // Animation events of the gift skills.
  void GiftSuperPowerExit();
  void ThrowEnergyOrb();
  void OnGroundPoundStart();
  SceneObject* FallDown();
  void OnGroundPoundExit();

  // What the heal gives at each of its 50 steps, for `missing` hit points: the steps add up to exactly
  // `missing`, spread as evenly as whole points allow.
  static int HealStep(int missing, int step);

  // Animation events of the hero model's clips. The melee attack clips' events go on to the combo
  // controller.
  void OnAnimStart(int index);
  void OnAnimCallBack(int index);
  void OnAnimEnd(int index);
  void MoveAudio();
  // The ultimate effect (the child "大招") shown afresh, and put away once its particles have played out.
  void OnBigSkill();
  // The clips play on the model, below the hero's controller that owns the ground crack: passed up to it.
  void IsFire();
  void FireCallBack() {}
  void GetThing() {}
  void GetThingEnd() {}
  void ThrowThing() {}
  void ThrowThingEnd() {}

 private:
  Sequence NormalAttackLoop();
  Sequence SuperPowerCountdown();
  Sequence ThrowBall(float wait);
  Sequence SuperLaser();
  Sequence DarkHole(ObjectRef hole);
  Sequence Recover();
  Sequence InvincibleSprintRun();
  Sequence OverheadLaser(ObjectRef beam);
  Sequence GroundPoundImpact();
  // The entry of the kind when it has an effect to use; otherwise one log line and null.
  const GiftSkillInfo* GiftEntry(GiftSkillType type);
  Animator* Anim() const;
  void SetGiftSkill(int value);
  void ReleaseBall(SceneObject& ball);
  void StopGun();
  // The hero object (the controller's parent).
  SceneObject& Hero() const;
  // An effect left in the scene by a running skill: it goes with the controller if the skill is cut short.
  void Own(SceneObject& effect);
  void HoldInvincibility();
  void ReleaseInvincibility();
  // Ends every running skill's hold on the shared flags, the gun and the animation.
  void EndSkills();

  bool attackWanted_ = false;  // the gun hero's loop runs whenever the controller is enabled
  SequenceHandle normalAttack_;
  SequenceHandle superPowerCountdown_;
  // The game-manager flags this controller set and has not cleared yet: handed back if it goes mid-skill.
  int wuDiHolds_ = 0;
  bool holdsLayzer_ = false;
  ObjectRef layzerEquipment_, layzerSound_;
  std::vector<ObjectRef> ownedEffects_;  // effects left in the scene that go when their skill ends

 public:
  // Special skills: the gun hero's rocket salvos and robot wingmen, endless loops that read the selected
  // special skill on every pass (special_skills.cpp).
  SequenceHandle rocketCo;  // the rocket loop started by RocketStart
  // The gun hero's start-up: the wingman loop, then OnPutingFireOn. Both come back when the hero is
  // switched on again after being switched off.
  void StartSpecialSkills();
  // Starts the normal attack and, when the rocket is selected and the hero is not driving the mech, the
  // rocket loop (once: a second call leaves the running loops as they are).
  void OnPutingFireOn();
  void OnMissileSkill();
  void RocketStart();
  // One salvo per period while the aim target is a heavy vehicle.
  Sequence RocketLoop();
  // Makes wingmen while the robot is selected, dismisses them while the rocket is.
  Sequence InitWingmen();
  void ComPanionPlane() { InitPlane(0); }
  void InitPlane(int transPI);
  // One wingman in the first free slot, then holds initPlane for 1 s.
  Sequence InnitPlane(int transPI);
  void InitAllPlane();

 private:
  ScheduledCallId bigSkillHide_;
  // The first slot that is free and has a transform, or -1.
  int FreeWingmanSlot();
  // Clones wingman template `transPI` for slot `slot`; false (with an error naming the field) if it cannot.
  bool MakeWingman(size_t slot, int transPI);
  void LaunchRocket(const SceneObject& launchPoint, ObjectRef target);
  // Switched on again: the loops that ended with the switch-off start over.
  void RestartSpecialSkills();

  bool specialWanted_ = false;  // the gun hero's special loops run whenever the controller is enabled
  bool rocketWanted_ = false;   // OnPutingFireOn started the rocket loop
  SequenceHandle wingmanLoop_;
  SequenceHandle rocketLoop_;
};

}  // namespace hc
