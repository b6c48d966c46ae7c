/*
 * Steers and fires one wingman. Update counts down to the next shot and calls ChangeEnemy, which
 * fills targetObject from the game manager's enemyList and raises isFire; LateUpdate moves the
 * wingman towards that target, or towards its slot when there is none. Both work from the same
 * targetObject handle, so a target that has gone resolves to null and each takes its other branch.
 */
#include "skills/fleet_wingman_ctrl.h"

#include <algorithm>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/base_enemy.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/wingman_fleet.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(FleetWingmanCtrl);

void FleetWingmanCtrl::Start() {
  if (SceneObject* hero = Hero()) object().SetPosition(hero->position() + Vec3(0, 0.5f, 0));
  if (!firePoint)
    if (SceneObject* muzzle = object().Find("Player_2017FeiDan")) firePoint = muzzle->handle();
  Random& r = world().random();
  // Drawn one by one: the order of a call's arguments is the compiler's choice, and with it the game.
  // The order is the one the shipped build always had (z, y, x), so seeded games stay as they were.
  const float z = r.Range(-1.2f, 2.0f), y = r.Range(-0.5f, 2.0f), x = r.Range(-1.2f, 2.0f);
  offasPos = Vec3(x, y, z);
}

void FleetWingmanCtrl::Update() {
  if (blood <= 0) return;
  // Tested ahead of the pause check, so GamePause does not stop a leaving wingman; it neither
  // retargets nor fires.
  if (moveAround) {
    object().Translate(kForward * (kLeaveSpeed * world().time().deltaTime));
    return;
  }
  GameManager* gm = GameManager::Instance();
  if (gm && gm->GamePause()) return;
  // Has to run before the isFire test: ChangeEnemy can raise isFire, and an idle wingman would
  // otherwise return before reaching it.
  ChangeEnemy();
  if (!isFire) return;
  fireTime -= world().time().deltaTime;
  if (fireTime > 0) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffect(SoundType::RobotAttack, 2);
  if (SceneObject* target = targetObject.get()) {
    object().LookAt(target->position());
    SpawnShot(target->position());
    StartFire();
  } else {
    Vec3 away = Hero() ? Hero()->forward() * 100.0f : object().forward() * 100.0f;
    object().LookAt(away);
    SpawnShot(away);
    EndFire();
  }
  // The next shot is due a period after this one was due: the frame's overshoot carries over.
  fireTime = std::max(fireTime + kFirePeriod, 0.0f);
}

void FleetWingmanCtrl::ChangeEnemy() {
  // With the default start value of 9 and a threshold of 10, the first draw comes about one second
  // in.
  changeEnemyTime += world().time().deltaTime;
  if (changeEnemyTime < kRetargetSeconds) return;
  GameManager* gm = GameManager::Instance();
  auto draw = [&]() -> ObjectRef {
    if (!gm || gm->enemyList.empty()) return {};
    return gm->enemyList[static_cast<size_t>(world().random().Range(0, static_cast<int>(gm->enemyList.size())))];
  };
  if (SceneObject* target = targetObject.get()) {
    BaseEnemy* enemy = target->GetBehaviour<BaseEnemy>();
    if (enemy && enemy->HP >= 0) {
      isFire = true;
    } else {
      targetObject = draw();
      if (targetObject) isFire = true;
    }
  } else {
    targetObject = draw();
  }
  changeEnemyTime = kRetargetSeconds;
}

void FleetWingmanCtrl::LateUpdate() {
  if (SceneObject* target = targetObject.get()) {
    GameManager* gm = GameManager::Instance();
    SceneObject* locked = gm ? gm->GetEnemy() : nullptr;
    if (locked && Distance(object().position(), locked->position() + offasPos) > kFireRadius) {
      Vec3 pos = object().position();
      Vec3 to = target->position() + offasPos + Vec3(0, 2, 0) - pos;
      float d = glm::length(to);
      // Moves at most 0.1 per call: at d = 2 the factor is 0.05, at d = 0.05 it is 1 and the
      // wingman lands on the point. The 1e-6 test avoids dividing by zero.
      if (d > 1e-6f) object().SetPosition(pos + to * (std::min(kChaseStepFleet, d) / d));
    }
  } else {
    log::Info("ccccc");
    if (SceneObject* slot = transClose.get()) {
      Vec3 pos = object().position();
      object().SetPosition(pos + (slot->position() - pos) * std::clamp(floowTime, 0.0f, 1.0f));
    }
  }
}

void FleetWingmanCtrl::EndFire() {
  WingmanCtrl::EndFire();
  fireTime = kFirePeriod;
}

void FleetWingmanCtrl::ReleaseSlot() {
  // Slots are matched by handle against transClose; if the fleet is gone there is nothing to
  // clear.
  if (WingmanFleet* owner = fleet.get())
    for (WingmanSlot& slot : owner->wingmanSlots)
      if (slot.wingmanSlot == transClose) slot.isInit = false;
}

}  // namespace hc
