/*
 * Flies a helicopter towards the hero, keeps it within a height band and clear of buildings and
 * its fellows, and attacks once in range. PlaneMove does the flying in fixed time steps: it
 * gathers the step in `targetMovePos`, which the building checks also change, and normally writes
 * it to the object at the end. Update turns the helicopter to the hero and runs the attack
 * countdown. The spawner's helicopter list links the group: neighbours are read from it, and a
 * helicopter leaves it on death or when disabled.
 */
#include "enemies/helicopter_move.h"

#include <algorithm>

#include <cmath>

#include "core/hero_attackers.h"
#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/enemy_spawner.h"
#include "enemies/game_tags.h"
#include "enemies/pooled_hit_effect.h"
#include "enemies/gun.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(HelicopterMove);

HelicopterMove::HelicopterMove() {
  hpCubePos = {5.63f, 4.72f, 0.07000732f};
  hpCubeSca = {10.89767f, 0.9299143f, 0.9299143f};
  _bloodhideTime = 10;
}

void HelicopterMove::OnEnable() {
  SetUpHealthBar();
  if (!attackCtrl)
    if (auto* gun = object().GetBehaviourInChildren<Gun>(true)) attackCtrl = gun->object().handle();
  if (!attackCtrl && !reportedNoGun_) {
    log::Error("AirMove: helicopter \"{}\" has no projectileActor gun among its children", object().path());
    reportedNoGun_ = true;
  }
}

// Takes full health again, so HP that was changed after enabling still counts as the bar's 100 %.
void HelicopterMove::Start() {
  _hp = HP;
  if (!moveTargetr)
    if (GameManager* gm = GameManager::Instance())
      if (SceneObject* hero = gm->Player()) moveTargetr = hero->handle();
}

// Disabling is final for a helicopter: it leaves the list and is set to be destroyed, so it cannot
// be switched off for a while and used again.
void HelicopterMove::OnDisable() {
  GunOn(false);
  if (EnemySpawner* s = bornEnemySystem.get()) LeaveList(s->enemysInfo.armoredHelicopterList, object());
  world().Destroy(&object(), kRemoveAfterLeaving);
}

void HelicopterMove::SetInfo(EnemySpawner* system) { bornEnemySystem = Handle<EnemySpawner>(system); }

// Looks the hero up again whenever the stored target is gone, and keeps what it finds.
SceneObject* HelicopterMove::Hero() {
  if (SceneObject* t = moveTargetr.get()) return t;
  GameManager* gm = GameManager::Registered();
  SceneObject* hero = gm ? gm->Player() : nullptr;
  if (hero) moveTargetr = hero->handle();
  return hero;
}

void HelicopterMove::GunOn(bool on) {
  if (SceneObject* gun = attackCtrl.get(); gun && gun->activeSelf() != on) gun->SetActive(on);
}

// `hit` is written only when something was struck. Trigger colliders do not block the ray.
bool HelicopterMove::Ray(const Vec3& from, const Vec3& direction, RaycastHit& hit) {
  if (groundLayer == 0 || buildingLayer == 0) log::Warning("请先确定建筑或者地面层级");
  auto found = world().Service<Physics>().Raycast(
      from, direction, kInfinity,
      {.layerMask = LayerBit(groundLayer) | LayerBit(buildingLayer), .triggers = QueryTriggers::Ignore});
  if (!found) return false;
  hit = *found;
  return true;
}

void HelicopterMove::PlaneMove() {
  if (!alive()) return;
  SceneObject* hero = Hero();
  if (!hero) return;
  // Set before anything else moves, because AwayFromOthers, RayCast and MoveUP all scale by it.
  dt_ = world().time().fixedDeltaTime;
  Vec3 pos = object().position();
  Vec3 goal = hero->position();
  targetMovePos = pos;
  Vec3 flat{goal.x - pos.x, 0, goal.z - pos.z};
  if (glm::length(flat) > disPlayer) {
    // The approach step is a distance per call, while the climb and band speeds are per second and
    // scaled by `dt_`. Height is left out here, as the band below governs it.
    Vec3 moved = pos + glm::normalize(flat) * kApproachStep;
    targetMovePos = {moved.x, pos.y, moved.z};
    if (ForwardBuilding()) {
      // A wall ahead cancels the forward step, and the helicopter rises on the spot until the way
      // is free.
      targetMovePos = pos;
      targetMovePos.y += kWallClimb * dt_;
    }
  }
  targetMovePos += AwayFromOthers(pos);
  float above = pos.y - goal.y;
  // The band is measured from the hero's height. With limits of 5 and 10, a helicopter 12 above
  // may sink, one 4 above climbs, and one in between keeps its height.
  if (above > plyerHeight.y) {
    int below = DownHasBuilding();
    // RayCast has already moved the helicopter around the hero; writing `targetMovePos` now would
    // undo that circling.
    if (below == kOverBuilding) return;
    if (below == kDescend) targetMovePos.y -= kBandSpeed * dt_;
  }
  if (above < plyerHeight.x) targetMovePos.y += kBandSpeed * dt_;
  object().SetPosition(targetMovePos);
}

Vec3 HelicopterMove::AwayFromOthers(const Vec3& pos) const {
  EnemySpawner* s = bornEnemySystem.get();
  if (!s) return {0, 0, 0};
  const auto& list = s->enemysInfo.armoredHelicopterList;
  Vec3 push{0, 0, 0};
  bool before = true;  // this one comes before the other in the list
  for (const ObjectRef& h : list) {
    SceneObject* o = h.get();
    if (o == &object()) {
      before = false;
      continue;
    }
    if (!o) continue;
    Vec3 away{pos.x - o->position().x, 0, pos.z - o->position().z};
    float d = glm::length(away);
    if (d >= kKeepApart) continue;
    // Two in one spot part sideways, each to its own side.
    if (d < 1e-3f) away = object().right() * (before ? 1.0f : -1.0f);
    else away /= d;
    // The push fades evenly with distance: full at zero, half at half of `kKeepApart`, nothing at
    // the limit.
    push += away * (1 - d / kKeepApart);
  }
  float len = glm::length(push);
  // Several neighbours together push no faster than `kApartSpeed`.
  if (len > 1) push /= len;
  return push * (kApartSpeed * dt_);
}

bool HelicopterMove::ForwardBuilding() {
  RaycastHit hit;
  return Ray(object().position(), object().forward(), hit) && hit.distance < kWallDistance;
}

int HelicopterMove::DownHasBuilding() {
  Vec3 pos = object().position();
  Vec3 f = object().forward();
  int answer = kHold;
  // Probes below the centre and 2 units behind and ahead, from positions read before the loop,
  // because RayCast can move the helicopter in between. The last ray to strike something decides
  // the answer.
  for (Vec3 from : {pos, pos - f * 2.0f, pos + f * 2.0f}) {
    RaycastHit hit;
    if (Ray(from, Vec3{0, -1, 0}, hit)) answer = RayCast(hit);
  }
  return answer;
}

// Does more than classify the hit: above a building it also climbs if too low and circles the
// hero, which carries the helicopter off the roof.
int HelicopterMove::RayCast(const RaycastHit& hit) {
  float d = Distance(object().position(), hit.point);
  if (hit.object && hit.object->layer() == buildingLayer) {
    if (d < disBuildingHeight) MoveUP();
    if (SceneObject* hero = Hero()) object().RotateAround(hero->position(), Vec3{0, 1, 0}, kCircleDegrees * dt_);
    return kOverBuilding;
  }
  return d > height ? kDescend : kHold;
}

void HelicopterMove::MoveUP() {
  targetMovePos.y += kWallClimb * dt_;
  // Written at once, because PlaneMove may return without setting the position.
  object().SetPosition(targetMovePos);
}

void HelicopterMove::Update() {
  if (!alive()) return;
  SceneObject* hero = Hero();
  if (!hero) return;
  // This facing is also the direction in which ForwardBuilding looks for walls.
  object().LookAt(hero->position());
  AttackPlayer();
}

void HelicopterMove::AttackPlayer() {
  SceneObject* hero = Hero();
  if (!hero) return;
  Vec3 at = hero->position();
  // Out of range the countdown stands still, and it resumes where it stopped.
  if (Distance(object().position(), at) >= attackArea.y) {
    GunOn(false);
    return;
  }
  GunOn(true);
  // A paused game (a cut-in) holds the attack; its gun holds fire by itself.
  GameManager* gm = GameManager::Instance();
  if (gm && gm->GamePause()) return;
  // The attacks keep their authored period at any frame rate: each is due a period after the last was due
  // (the frame's overshoot carries over), not a period after the frame that happened to run it.
  if (attackFrequency > 0) {
    attackFrequency -= world().time().deltaTime;
    if (attackFrequency > 0) return;
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::HelicopterGun, 2, object().position());
  // With a period of 2, a countdown that ends at -0.02 restarts at 1.98. An overshoot longer than
  // the period is cut to 0, so missed attacks do not pile up.
  attackFrequency = std::max(attackFrequency + attackFrequencyDefault, 0.0f);
  log::Info("发动了攻击");
  float damage = world().random().Range(attackDamage.x, attackDamage.y);
  log::Info("对{}air发动了攻击，造成{}伤害", hero->name(), damage);
  ShowPooledHitEffect(PoolGameType::AirAtkPlayerEffect, at);
  if (SceneObject* gun = attackCtrl.get()) gun->LookAt(at + Vec3{0, 1, 0});
  // The hero's loss is applied here directly, whatever the gun's bullets hit. The drawn damage is
  // rounded to the nearest whole number, so 7.6 counts as 8.
  if (gm) gm->HPChange(static_cast<int>(std::lround(damage)));
  HeroAttackers::Note(world(), object());
}

// BeAttack ignores hits on a dead enemy, so hits cannot pay out the experience and the other
// reward twice.
void HelicopterMove::Die() {
  if (GameManager* gm = GameManager::Instance()) {
    gm->ExpChange(getExpValue);
    gm->CirValeChange(getCirValue);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::DIE, object().position());
  // It stops counting for its spawner the moment it dies, not at the end of the frame.
  if (EnemySpawner* s = bornEnemySystem.get()) LeaveList(s->enemysInfo.armoredHelicopterList, object());
  world().Destroy(&object());
}

// The body is frozen completely except while another enemy overlaps it; then it may slide along x
// and z.
void HelicopterMove::Nudged(Collider& other, bool overlapping) {
  if (other.object().tag() != Tags::Enemy) return;
  auto* body = object().GetBehaviour<Rigidbody>();
  if (!body) return;
  // Another enemy may push it aside, never tilt it or change its height.
  body->SetConstraints(overlapping ? RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY
                                   : RigidbodyConstraints::FreezeAll);
}

}  // namespace hc
