/*
 * Steers a ground enemy in fixed ticks. OnEnable starts Init, which after a delay finds the agent
 * and body, sets a first destination and starts MoveLoop. Each Tick offers the attacker its
 * chance, applies the speed, then lets RouteStep or HuntStep choose where to go. They share
 * `moveSpeedCoefficient` (0 stand, 1 walk, 2 run): it is applied early in a tick and mostly
 * changed later in it, so a decision shows in the agent's speed one tick later.
 */
#include "enemies/ground_movement.h"

#include "core/game_manager.h"
#include "enemies/base_enemy.h"
#include "enemies/ground_attacker.h"
#include "enemies/soldier_animator.h"
#include "enemies/soldier_ctrl.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(GroundMovement);

namespace {
// A hunt that never ends: an enemy sent straight at the hero.
constexpr float kForever = 10000;
}  // namespace

void GroundMovement::Awake() {
  // The hero may not exist yet; Init looks again if the handle is still empty.
  if (GameManager* gm = GameManager::Instance())
    if (SceneObject* hero = gm->Player()) target = hero->handle();
}

void GroundMovement::OnEnable() { StartSequence(Init()); }

void GroundMovement::OnDisable() {
  StopAllSequences();
  // Stopping the sequences can cut RecoverSpeed off in its wait. Left set, the flag would turn
  // away each later recovery once the object is enabled again.
  isStartRecoverSpeed = false;
  if (GameManager* gm = GameManager::Registered()) gm->RemoveEnemy(&object());
}

void GroundMovement::SetDefaultCtrl(SoldierAnimator* anim, SoldierCtrl* soldier) {
  anim_ = Handle<SoldierAnimator>(anim);
  // Kept as a plain Behaviour; Tick finds IGroundAttacker by dynamic_cast, and an object without
  // that interface simply never attacks.
  attacker_ = Handle<Behaviour>(static_cast<Behaviour*>(soldier));
}
void GroundMovement::SetJeepDefaultCtrl(Behaviour* armoredCar) { attacker_ = Handle<Behaviour>(armoredCar); }
void GroundMovement::SetTankDefaultCtrl(Behaviour* tank) { attacker_ = Handle<Behaviour>(tank); }

// The two flags differ in life: `isBeAttack` lasts until the next Tick and gives the burst of
// speed, while `_isBeAttack` stays until EndHunt and keeps the pursuit going.
void GroundMovement::BeAttack() {
  isBeAttack = true;
  _isBeAttack = true;
}

void GroundMovement::StopMove() {
  Ask(EnemyStatusType::IDLE, 1);
  moveSpeedCoefficient = 0;
}

void GroundMovement::DestoryThis() { object().SetActive(false); }

// Does nothing without a SoldierAnimator, so the movement code can ask for states without checking
// the kind of enemy.
void GroundMovement::Ask(EnemyStatusType state, int index) {
  if (SoldierAnimator* anim = anim_.get()) anim->ChangeAnimator(state, index);
}

// On a route of 4 children, index 5 gives child 1. Null means no route or an empty one.
SceneObject* GroundMovement::Waypoint(int index) const {
  SceneObject* route = moveDirGroup.get();
  if (!route || route->childCount() == 0) return nullptr;
  // A route shorter than the index wraps instead of reading past its end.
  return route->GetChild(static_cast<size_t>(index) % route->childCount());
}

int GroundMovement::WaypointCount() const {
  SceneObject* route = moveDirGroup.get();
  return route ? static_cast<int>(route->childCount()) : 0;
}

bool GroundMovement::Dead() const {
  BaseEnemy* body = body_.get();
  return body && body->HP <= 0;
}

Sequence GroundMovement::Init() {
  co_await WaitSeconds(kInitDelay);
  agent_ = Handle<NavMeshAgent>(object().GetBehaviour<NavMeshAgent>());
  body_ = Handle<BaseEnemy>(object().GetBehaviour<BaseEnemy>());
  if (!target)
    if (GameManager* gm = GameManager::Instance())
      if (SceneObject* hero = gm->Player()) target = hero->handle();
  // MoveLoop waits kTick before its first Tick, so the settings below are in place by then.
  StartSequence(MoveLoop());
  NavMeshAgent* agent = agent_.get();
  if (isMovePlayer) {
    // Start range, stray range and duration all become 10000, so in practice the hunt neither
    // waits for the hero to come near nor runs out.
    activeTrackingStartDis = activeTrackingDis = activeTrackingDur = kForever;
    if (agent && target) agent->SetDestination(target->position());
  } else {
    // Counts up on each enable, so an enemy switched on again heads for the following waypoint.
    ++_intNextMoveIndex;
    if (agent && agent->isOnNavMesh())
      if (SceneObject* w = Waypoint(_intNextMoveIndex)) agent->SetDestination(w->position());
  }
  if (GameManager* gm = GameManager::Instance()) gm->AddEnemy(&object());
}

Sequence GroundMovement::MoveLoop() {
  for (;;) {
    co_await WaitSeconds(kTick);
    Tick();
  }
}

void GroundMovement::Tick() {
  NavMeshAgent* agent = agent_.get();
  // The death check comes first: a soldier killed since the last tick must not take its attack chance.
  if (Dead()) {
    // Its own position as destination keeps the body from walking on.
    if (agent) agent->SetDestination(object().position());
    return;
  }
  // Vehicles get their chance each tick, soldiers on foot only while tracking is active. The speed
  // passed is the one decided in the previous tick.
  if (enemyType != GroundBodyKind::OnFoot || isActiveTracking)
    if (auto* attacker = dynamic_cast<IGroundAttacker*>(attacker_.get())) attacker->AttackHero(moveSpeedCoefficient);
  if (!isMovePlayer) {
    if (SceneObject* w = Waypoint(_intNextMoveIndex)) movePosDis = Distance(object().position(), w->position());
    if (target) playerDis = Distance(object().position(), target->position());
    moveTimelast = activeTrackingDur - huntTime_;
  }
  if (agent) agent->speed = moveSpeed * moveSpeedCoefficient;
  if (moveSpeedCoefficient > 1) {
    Ask(EnemyStatusType::RUN, 1);
    // Started on each running tick; RecoverSpeed returns at once while an earlier one is still
    // waiting.
    StartSequence(RecoverSpeed(recoverSpeedTime));
  } else if (moveSpeedCoefficient == 1 && anim_ && !isMovePlayer) {
    Ask(EnemyStatusType::WALK, 1);
  }
  if (isBeAttack) moveSpeedCoefficient = 2;
  isBeAttack = false;

  if (isActiveTracking || (isBeattackTracking && _isBeAttack)) {
    if (target && Distance(object().position(), target->position()) <= activeTrackingStartDis) {
      _isStartTracking = true;
      HuntStep();
    } else {
      // The route comes first, so a hunt already under way overrides its destination when the hero
      // has moved out of the start range.
      RouteStep();
      if (_isStartTracking) HuntStep();
    }
    if (isBeattackTracking && _isBeAttack) HuntStep();
  } else {
    RouteStep();
  }
}

void GroundMovement::RouteStep() {
  NavMeshAgent* agent = agent_.get();
  int count = WaypointCount();
  if (count == 0) {
    if (!reportedNoRoute_ && !isMovePlayer) {
      log::Warning("GroundMovement: \"{}\" has no route to walk; it stands", object().path());
      reportedNoRoute_ = true;
    }
    return;
  }
  SceneObject* w = Waypoint(_intNextMoveIndex);
  // Within 1 unit counts as reached. In order, index 3 of 4 goes back to 0; otherwise the next one
  // is drawn at random and may be the same again.
  if (Distance(object().position(), w->position()) < 1) {
    if (agent) agent->SetEnabled(true);
    if (isMoveOrder) {
      _intNextMoveIndex = _intNextMoveIndex + 1 >= count ? 0 : _intNextMoveIndex + 1;
    } else {
      _intNextMoveIndex = world().random().Range(0, count);
    }
    w = Waypoint(_intNextMoveIndex);
  }
  if (agent) agent->SetDestination(w->position());
}

// Back to walking pace, with both pursuit flags cleared; RouteStep then leads the enemy back to
// its route.
void GroundMovement::EndHunt() {
  moveSpeedCoefficient = 1;
  huntTime_ = 0;
  _isBeAttack = false;
  _isStartTracking = false;
}

void GroundMovement::HuntStep() {
  SceneObject* hero = target.get();
  SceneObject* w = Waypoint(_intNextMoveIndex);
  // Straying is measured from the current waypoint, not from where the hunt began. An enemy sent
  // straight at the hero is exempt.
  bool strayed = !isMovePlayer && w && Distance(object().position(), w->position()) > activeTrackingDis;
  if (strayed || huntTime_ > activeTrackingDur || !hero) {
    EndHunt();
    return;
  }
  huntTime_ += kTick;
  // `trackingDis.y` is the distance at which it stops; `trackingDis.x` shortens the run. With x =
  // 2, a hero at (0, 0, 20) and the enemy facing +z, the destination is (0, 0, 18).
  if (Distance(object().position(), hero->position()) > trackingDis.y) {
    moveSpeedCoefficient = 2;
    if (NavMeshAgent* agent = agent_.get())
      agent->SetDestination(hero->position() - object().forward() * trackingDis.x);
  } else {
    StopMove();
    // Reaching the hero restarts the clock, so `activeTrackingDur` limits the time spent chasing
    // without catching up.
    huntTime_ = 0;
  }
}

Sequence GroundMovement::RecoverSpeed(float duration) {
  if (isStartRecoverSpeed) co_return;
  isStartRecoverSpeed = true;
  co_await WaitSeconds(duration);
  SceneObject* hero = target.get();
  bool close = hero && Distance(object().position(), hero->position()) < trackingDis.y;
  // After the run it stands if it is tracking and close to the hero, and walks otherwise.
  moveSpeedCoefficient = close && isActiveTracking ? 0.0f : 1.0f;
  isStartRecoverSpeed = false;
}

}  // namespace hc
