#pragma once
// Moves a soldier, armoured car or tank over the navigation mesh. Five times a second it decides whether
// the enemy walks its route, hunts the hero or stands at the hero, sets the agent's speed from the speed
// factor and gives the kind its chance to attack. It registers the enemy with the game manager's enemy
// list while enabled. A dead enemy stands still and attempts nothing more.
#include "core/enemy_kinds.h"
#include "enemies/base_movement.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene_object.h"
#include "platform/sequence.h"

namespace hc {

class NavMeshAgent;
class SoldierAnimator;
class SoldierCtrl;
class BaseEnemy;

class GroundMovement : public BaseMovement {
 public:
  bool isMovePlayer = false;  // walk straight at the hero instead of a route
  ObjectRef moveDirGroup;     // the route: its children, in order, are the waypoints
  bool isMoveOrder = false;   // waypoints in order, else at random
  int _intNextMoveIndex = 0;
  bool isBeAttack = false;    // hit since the last tick
  float recoverSpeedTime = 3;
  float playerDis = 3;        // diagnostics
  float movePosDis = 3;
  float moveTimelast = 3;
  bool _moveTargetLost = false;
  bool _isBeAttack = false;   // hit and not yet hunted down
  bool _isStartTracking = false;
  GroundBodyKind enemyType = GroundBodyKind::OnFoot;
  bool isStartRecoverSpeed = false;
  HC_FIELDS_BASE(GroundMovement, BaseMovement, isMovePlayer, moveDirGroup, isMoveOrder, _intNextMoveIndex,
                 isBeAttack, recoverSpeedTime, playerDis, movePosDis, moveTimelast, _moveTargetLost, _isBeAttack,
                 _isStartTracking, enemyType, isStartRecoverSpeed)
  HC_OPERATIONS(BeAttack, StopMove, DestoryThis)

  static constexpr float kTick = 0.2f;
  static constexpr float kInitDelay = 0.5f;

  void BeAttack();
  void StopMove() override;
  void DestoryThis() override;

  void SetDefaultCtrl(SoldierAnimator* anim, SoldierCtrl* soldier);
  void SetJeepDefaultCtrl(Behaviour* armoredCar);  // an IGroundAttacker
  void SetTankDefaultCtrl(Behaviour* tank);           // an IGroundAttacker
  void SetMoveDirGroup(SceneObject* route) { moveDirGroup = route ? route->handle() : ObjectRef(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  NavMeshAgent* agent() const { return agent_.get(); }
  float huntingTime() const { return huntTime_; }

 private:
  Sequence Init();
  Sequence MoveLoop();
  Sequence RecoverSpeed(float duration);
  void Tick();
  void RouteStep();
  void HuntStep();
  void EndHunt();
  SceneObject* Waypoint(int index) const;
  int WaypointCount() const;
  bool Dead() const;
  void Ask(EnemyStatusType state, int index);

  Handle<NavMeshAgent> agent_;
  Handle<SoldierAnimator> anim_;
  Handle<Behaviour> attacker_;
  Handle<BaseEnemy> body_;
  float huntTime_ = 0;
  bool reportedNoRoute_ = false;
};

}  // namespace hc
