// The two laser skills. The super laser: after a 0.4 s wind-up a beam runs from the hero to the crosshair's
// target for up to 10 s, holding the casting pose; walking ends it. The overhead laser: for 10 s a beam
// over the hero strikes the first enemy or car within reach, 10 points every 0.05 s.
#include <string>

#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "enemies/base_enemy.h"
#include "city/car_hull.h"
#include "city/civilian_ctrl.h"
#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/super_laser_beam.h"
#include "skills/targeted_beam.h"
#include "skills/skill_controller.h"

namespace hc {

namespace {
constexpr float kLayzerSeconds = 10;
constexpr float kLayzerTick = 0.1f;
constexpr float kLayzerWindUp = 0.4f;
constexpr float kOverheadLaserLife = 10;
constexpr int kOverheadLaserTicks = 200;  // its life in ticks
}  // namespace

void SkillController::InitSuperLayzerSkill() {
  log::Info("{}", lockAttack ? "True" : "False");
  if (lockAttack) return;
  if (!GiftEntry(GiftSkillType::SuperLaser)) return;
  GameManager* gm = GameManager::Instance();
  gm->lockTargetingOverlay = true;
  holdsLayzer_ = true;
  StopGun();
  lockAttack = true;
  layzerTime = kLayzerSeconds;
  SetGiftSkill(3);
  StartSequence(SuperLaser());
  FeatureTally::Note(world(), "skillCast:5");
}

Sequence SkillController::SuperLaser() {
  co_await WaitSeconds(kLayzerWindUp);
  auto beam = [this]() -> SuperLaserBeam* {
    int i = GetGiftSkill(GiftSkillType::SuperLaser);
    SceneObject* o = i < 0 ? nullptr : giftSkillInfo[i].skillObject.get();
    return o ? o->GetBehaviourInChildren<SuperLaserBeam>(true) : nullptr;
  };
  // The beam object shows only while the laser fires (it draws the beam each frame).
  if (SuperLaserBeam* b = beam()) {
    b->object().SetActive(true);
    b->StartLazer();
  }
  GameManager::Instance()->IsLayzer(true);
  layzerEquipment_ = world().CreateObject("EquireMent_" + std::to_string(object().childCount()))->handle();
  SceneObject* sound = world().CreateObject("SuperLayzerSound");
  auto* source = sound->AddBehaviour<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
  if (AudioManager* a = AudioManager::Instance()) source->PlayOneShot(a->GetAudio(SoundType::SuperLaser));
  layzerSound_ = sound->handle();

  // 100 ticks of 0.1 s; walking sets layzerTime to 0 and ends the laser at the next tick.
  for (Periodic tick(kLayzerTick); layzerTime > kLayzerTick / 2;) {
    co_await tick;
    if (layzerTime <= kLayzerSeconds - kLayzerTick + kLayzerTick / 2)
      if (Animator* a = Anim()) a->speed = 0;
    layzerTime -= kLayzerTick;
  }
  layzerTime = 0;
  SetGiftSkill(0);
  if (Animator* a = Anim()) a->speed = 1;
  if (SceneObject* o = layzerEquipment_.get()) world().Destroy(o);
  if (SceneObject* o = layzerSound_.get()) world().Destroy(o);
  GameManager* gm = GameManager::Instance();
  gm->IsLayzer(false);
  if (SuperLaserBeam* b = beam()) {
    b->ExitLaser();
    b->object().SetActive(false);
  }
  gm->lockTargetingOverlay = false;
  holdsLayzer_ = false;
  lockAttack = false;
}

void SkillController::OnLaserClick() {
  const GiftSkillInfo* entry = GiftEntry(GiftSkillType::OverheadLaser);
  if (!entry) return;
  if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(SoundType::SmallLaser);
  SceneObject* beam = world().Clone(*entry->skillObject, &object());
  if (SceneObject* from = entry->skillInitTrans.get()) beam->SetPosition(from->position());
  world().Destroy(beam, kOverheadLaserLife);
  // The ray is a targeted beam: it reaches the one it strikes, or runs on ahead.
  if (TargetedBeam* ray = beam->GetBehaviour<TargetedBeam>()) ray->BeamShootStart();
  StartSequence(OverheadLaser(beam->handle()));
  FeatureTally::Note(world(), "skillCast:6");
}

Sequence SkillController::OverheadLaser(ObjectRef beam) {
  GameManager* gm = GameManager::Instance();
  Periodic tick(kOverheadLaserTick);
  for (int n = 0; n < kOverheadLaserTicks; ++n) {
    co_await tick;
    SceneObject* b = beam.get();
    if (!b) co_return;
    const Vec3 here = object().position();
    auto inReach = [&](const SceneObject& o) { return glm::distance(o.position(), here) <= kSkillReach; };
    // The first enemy (not a pedestrian) in reach, else the first car; the dead are passed over, since a
    // corpse lingers a moment and would hold the beam for nothing.
    SceneObject* victim = nullptr;
    SceneObject* receiver = nullptr;
    for (SceneObject* o : world().FindAllWithTag("Enemy")) {
      BaseEnemy* e = o->GetBehaviour<BaseEnemy>();
      if (!e || dynamic_cast<CivilianCtrl*>(e) || e->HP <= 0 || !inReach(*o)) continue;
      victim = receiver = o;
      break;
    }
    if (!victim)
      for (const ObjectRef& r : gm->carList) {
        SceneObject* car = r.get();
        if (!car || !inReach(*car)) continue;
        CarHull* damage = car->GetBehaviourInChildren<CarHull>();
        if (!damage || damage->HP <= 0) continue;
        victim = car;
        receiver = &damage->object();
        break;
      }
    if (TargetedBeam* ray = b->GetBehaviour<TargetedBeam>()) ray->target = victim ? victim->handle() : ObjectRef();
    if (victim) {
      b->LookAt(victim->position() + Vec3(0, 2, 0));
      receiver->SendMessage("BeAttack", kOverheadLaserDamage);
    } else {
      b->LookAt(here + object().forward() * 5.0f);
    }
  }
}

}  // namespace hc
