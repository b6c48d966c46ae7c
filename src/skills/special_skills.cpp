// The gun hero's special skills on the skill controller: the rocket salvo loop and the robot wingman loop.
// Both run for the hero's lifetime and read `specialSkillType` on every pass, so switching the HUD's
// selection changes what they do within one period.
#include <algorithm>

#include "city/target_marker.h"
#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "core/scene_object_pool.h"
#include "enemies/game_tags.h"
#include "enemies/damageable.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"
#include "skills/wingman_ctrl.h"
#include "skills/skill_controller.h"
#include "skills/homing_rocket.h"

namespace hc {

namespace {

// Rockets go only after heavy vehicles: armoured cars, helicopters and tanks.
bool IsHeavyTarget(const SceneObject& o) {
  const TargetMarker* tag = o.GetBehaviour<TargetMarker>();
  if (!tag) return false;
  using E = ToolTypes::EnemyKind;
  return tag->enemyType == E::ArmoredCar || tag->enemyType == E::Helicopter || tag->enemyType == E::Tank;
}

constexpr float kLaunchSeconds = 0.5f;
constexpr int kDismissDamage = 100;
constexpr float kWingmanScale = 0.3f;

}  // namespace

void SkillController::StartSpecialSkills() {
  specialWanted_ = true;
  if (!wingmanLoop_) wingmanLoop_ = StartSequence(InitWingmen());
  OnPutingFireOn();
}

void SkillController::OnPutingFireOn() {
  StartNormalAttack();
  GameManager* gm = GameManager::Instance();
  if (specialSkillType == SpecialSkillType::Rocket && !(gm && gm->Isdrive())) {
    rocketWanted_ = true;
    if (!rocketLoop_) rocketLoop_ = StartSequence(RocketLoop());
  }
}

void SkillController::RestartSpecialSkills() {
  if (!specialWanted_) return;
  // The switch-off ended the loops in their waits, before they could clear what they had marked.
  isRocket = false;
  initPlane = false;
  if (!wingmanLoop_) wingmanLoop_ = StartSequence(InitWingmen());
  if (rocketWanted_ && !rocketLoop_) rocketLoop_ = StartSequence(RocketLoop());
}

void SkillController::OnMissileSkill() { StartSequence(RocketLoop()); }

void SkillController::RocketStart() { rocketCo = StartSequence(RocketLoop()); }

Sequence SkillController::RocketLoop() {
  // Salvos on fixed deadlines: one every rocketFireTime seconds at any frame rate.
  for (Periodic salvo(rocketInfo.rocketFireTime);;) {
    GameManager* gm = GameManager::Instance();
    if (gm && !gm->Isdrive() && specialSkillType == SpecialSkillType::Rocket && !isRocket) {
      isRocket = true;
      SceneObject* e = gm->outPos.get();
      if (e && IsHeavyTarget(*e)) {
        ObjectRef target = e->handle();
        FeatureTally::Note(world(), "rocketSalvo");
        for (const ObjectRef& p : rocketInfo.rocketMovePosList)
          if (const SceneObject* point = p.get()) LaunchRocket(*point, target);
      }
    }
    co_await salvo;
    isRocket = false;
  }
}

void SkillController::LaunchRocket(const SceneObject& launchPoint, ObjectRef target) {
  const SceneObject* tpl = rocketInfo.rocket.get();
  if (!tpl) {
    if (world().FirstReport("PlayerSkillCtrlBase", "rocletInfo.rocket"))
      log::Error("skill controller \"{}\": rocletInfo.rocket names no template; no rockets are fired",
                 object().path());
    return;
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffect(SoundType::Missile);
  const SceneObject* base = launchPoint.parent() ? launchPoint.parent() : &launchPoint;
  SceneObjectPool* pool = SceneObjectPool::Instance();
  SceneObject* rocket = pool ? pool->TakeClone(*tpl, base->position() - kUp, Quat{1, 0, 0, 0})
                             : world().Clone(*tpl, base->position() - kUp, Quat{1, 0, 0, 0});
  // A reused rocket kept the body it was given on its last flight: it rides the rail without it again.
  if (Rigidbody* kept = rocket->GetBehaviour<Rigidbody>()) kept->SetEnabled(false);
  Vec3 to = launchPoint.position();
  rocket->LookAt(to);
  ObjectRef rocketRef = rocket->handle();
  world().Service<Tweens>().Move(*rocket, to, kLaunchSeconds).SetEase(Ease::InQuart).OnComplete([rocketRef, target] {
    SceneObject* r = rocketRef.get();
    if (!r) return;
    Rigidbody* body = r->GetBehaviour<Rigidbody>();
    if (!body) body = r->AddBehaviour<Rigidbody>([](Rigidbody& b) { b.useGravity = false; });
    body->useGravity = false;
    body->SetEnabled(true);
    if (SceneObject* head = r->GetChild(0))
      if (HomingRocket* m = head->GetBehaviour<HomingRocket>()) m->homingTarget = target;
  });
}

Sequence SkillController::InitWingmen() {
  for (;;) {
    if (specialSkillType == SpecialSkillType::Robot) {
      if (waitTime != 1) ComPanionPlane();
      else InitAllPlane();
      waitTime = 5;
    } else {
      // Rockets selected: the wingmen are dismissed, each taking a blow it cannot survive.
      if (GameManager* gm = GameManager::Instance()) {
        for (size_t i = gm->wingmanList.size(); i-- > 0;) {
          if (i >= gm->wingmanList.size()) continue;
          ObjectRef w = gm->wingmanList[i];
          if (SceneObject* o = w.get()) o->SendMessage(kBeAttack, kDismissDamage);
        }
      }
      waitTime = 1;
    }
    co_await WaitSeconds(1);
  }
}

void SkillController::InitPlane(int transPI) { StartSequence(InnitPlane(transPI)); }

Sequence SkillController::InnitPlane(int transPI) {
  if (initPlane) co_return;
  initPlane = true;
  if (int slot = FreeWingmanSlot(); slot >= 0) MakeWingman(static_cast<size_t>(slot), transPI);
  co_await WaitSeconds(1);
  initPlane = false;
}

void SkillController::InitAllPlane() {
  for (size_t i = 0; i < wingmanSquadron.wingmanSlots.size(); ++i) {
    const WingmanSlot& slot = wingmanSquadron.wingmanSlots[i];
    if (!slot.isInit && slot.wingmanSlot) MakeWingman(i, 0);
  }
}

// A slot whose transform is missing could never hold a wingman: it is passed over (and reported once)
// rather than taken, so it does not stay marked for the rest of the run.
int SkillController::FreeWingmanSlot() {
  for (size_t i = 0; i < wingmanSquadron.wingmanSlots.size(); ++i) {
    const WingmanSlot& slot = wingmanSquadron.wingmanSlots[i];
    if (slot.isInit) continue;
    if (slot.wingmanSlot) return static_cast<int>(i);
    if (world().FirstReport("PlayerSkillCtrlBase", "rebortClass.liaoJiTrans.liaoJiTran"))
      log::Error("skill controller \"{}\": rebortClass.liaoJiTrans[{}].liaoJiTran names no object; the slot is "
                 "skipped",
                 object().path(), i);
  }
  return -1;
}

bool SkillController::MakeWingman(size_t slotIndex, int transPI) {
  const SceneObject* tpl = transPI >= 0 && static_cast<size_t>(transPI) < wingmanSquadron.robot.size()
                               ? wingmanSquadron.robot[transPI].get()
                               : nullptr;
  if (!tpl) {
    if (world().FirstReport("PlayerSkillCtrlBase", "rebortClass.rebort"))
      log::Error("skill controller \"{}\": rebortClass.rebort[{}] names no template ({} listed); no wingman is made",
                 object().path(), transPI, wingmanSquadron.robot.size());
    return false;
  }
  WingmanSlot& slot = wingmanSquadron.wingmanSlots[slotIndex];
  slot.isInit = true;
  log::Info("sdada");
  ObjectRef slotRef = slot.wingmanSlot;
  Handle<SkillController> self = handle<SkillController>();
  ObjectRef me = object().handle();
  SceneObject* group = wingmanSquadron.robotBornGroup.get();
  SceneObject* plane = world().Clone(
      *tpl,
      [&](SceneObject& c) {
        c.SetTag(Tags::LiaoJi);
        c.SetLocalEulerAngles({0, 0, 0});
        c.AddBehaviour<WingmanCtrl>([&](WingmanCtrl& w) {
          w.transClose = slotRef;
          w.shotTemplates = wingmanSquadron.fireList;
          w.player = me;
          w.companionPlaneCtrl = self;
        });
      },
      group);
  plane->SetParent(nullptr);
  if (auto* w = plane->GetBehaviour<WingmanCtrl>()) w->shotIndex = world().random().Range(0, 10);
  if (GameManager* gm = GameManager::Instance()) gm->wingmanList.push_back(plane->handle());
  plane->SetLocalScale(Vec3(kWingmanScale));
  return true;
}

}  // namespace hc
