#pragma once
// The hero's skill controller, on the hero model's root node (a child of the object carrying PlayerCtrl).
// It owns the gun hero's attack loops, the gift skills and the melee hero's animation-event relay; what is
// here so far is the state the controller, the hero rig and the gun share: the firing flag, the gun's
// launch points, the rocket and wingman slots, the gift skill entries and the super laser's clock.
#include <functional>
#include <string>
#include <vector>

#include "core/skill_kinds.h"
#include "enemies/projectile_actor.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

struct GiftSkillInfo {
  std::string giftSkillName;
  GiftSkillType skillType = GiftSkillType::超级强化;
  ObjectRef skillObject;     // the skill's effect
  ObjectRef skillInitTrans;  // where the effect starts
  HC_STRUCT(GiftSkillInfo, giftSkillName, skillType, skillObject, skillInitTrans)
};

struct RocketClass {
  std::vector<ObjectRef> rocketMovePosList;  // rocket launch points, in order
  ObjectRef rocket;
  float rocktFireTime = 1;
  HC_STRUCT(RocketClass, rocketMovePosList, rocket, rocktFireTime)
};

struct LiaoJiTrans {
  ObjectRef liaoJiTran;  // the wingman slot
  bool isInit = false;   // a wingman was already made for it
  HC_STRUCT(LiaoJiTrans, liaoJiTran, isInit)
};

struct RebortClass {
  std::vector<ObjectRef> rebortMovePosList;
  std::vector<ObjectRef> rebort;    // wingman templates
  std::vector<ObjectRef> fireList;  // wingman shot templates
  std::vector<ObjectRef> liaoJi;
  std::vector<ObjectRef> rebortList;
  std::vector<LiaoJiTrans> liaoJiTrans;
  ObjectRef rebortBornGroup;
  HC_STRUCT(RebortClass, rebortMovePosList, rebort, fireList, liaoJi, rebortList, liaoJiTrans, rebortBornGroup)
};

class PlayerSkillCtrlBase : public Behaviour {
 public:
  ObjectRef target;        // the last aim target taken by the normal attack
  bool isFiring = false;   // a target exists: the normal attack may fire
  Handle<hc::projectileActor> projectileActor;  // the hero's gun
  NormalSkillType normalSkillType = NormalSkillType::加特林;
  SpecialSkillType specialSkillType = SpecialSkillType::火箭弹;
  bool isFit = false;
  bool lockFit = false;
  int fitDefault = 10;
  int fitLV = 0;
  int fitPowerTotal = 0;
  int fitPower = 10;
  RocketClass rocletInfo;
  bool isRocket = false;
  RebortClass rebortClass;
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
  HC_FIELDS(PlayerSkillCtrlBase, target, isFiring, projectileActor, normalSkillType, specialSkillType, isFit, lockFit,
            fitDefault, fitLV, fitPowerTotal, fitPower, rocletInfo, isRocket, rebortClass, posSetr, initPlane, waitTime,
            giftSkillInfo, onGiftSuperPower, onGiftSuperPowerWait, nengliangdanIIscale, nengliangdanIIscaleTime,
            yuanQidan, yuanQiDanPos, layzerTime)
  HC_OPERATIONS(MoveAudio, OnBigSkill, FireCallBack, GetThing, GetThingEnd, ThrowThing, ThrowThingEnd)

  // Index of the first gift skill entry of that kind, or -1.
  int GetGiftSkill(GiftSkillType type) const;
  // Sets the collision layer of every descendant of t (children first, depth first), then of t.
  static void ChangeLayer(SceneObject& t, int layer);
  // Waits the seconds of game time, then calls back once.
  Sequence Delay(float seconds, std::function<void()> callBack);
  void InitCompanionPos();

  // Animation events of the hero model's clips.
  void MoveAudio();
  void OnBigSkill();
  void FireCallBack() {}
  void GetThing() {}
  void GetThingEnd() {}
  void ThrowThing() {}
  void ThrowThingEnd() {}

  // Special skills: the gun hero's rocket salvos and robot wingmen, endless loops that read the selected
  // special skill on every pass (special_skills.cpp).
  SequenceHandle rocketCo;  // the rocket loop started by RocketStart
  // Starts the rocket loop when the rocket is selected and the hero is not driving the mech (the start-up
  // calls it for the gun hero, next to the normal attack).
  void OnPutingFireOn();
  void OnFeiDanSkill();
  void RocketStart();
  // One salvo per period while the aim target is a heavy vehicle.
  Sequence RocketLoop();
  // Makes wingmen while the robot is selected, dismisses them while the rocket is.
  Sequence InitComPantRebort();
  void ComPanionPlane() { InitPlane(0); }
  void InitPlane(int transPI);
  // One wingman in the first free slot, then holds initPlane for 1 s.
  Sequence InnitPlane(int transPI);
  void InitAllPlane();
  // Until the controller's start-up starts them: the wingman loop and OnPutingFireOn's rocket loop.
  void StartSpecialSkillLoopsForNow();

 private:
  // The first slot that is free and has a transform, or -1.
  int FreeLiaoJiSlot();
  // Clones wingman template `transPI` for slot `slot`; false (with an error naming the field) if it cannot.
  bool MakeLiaoJi(size_t slot, int transPI);
  void LaunchRocket(const SceneObject& launchPoint, ObjectRef target);
};

}  // namespace hc
