/*
 * Turns a soldier's state into writes on its Animator, skipping them when FetchAnimator finds
 * none. ChangeAnimator goes through the SetAnimtorParametar overloads, where the type of the value
 * picks the Animator setter.
 */
#include "enemies/soldier_animator.h"

#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SoldierAnimator);

void SoldierAnimator::ChangeAnimator(EnemyStatusType state, int specalIndex) {
  enemyStatusType = state;
  switch (state) {
    // The speeds must stay float literals: a plain 0 would pick the int overload and call
    // SetInteger instead of SetFloat. specalIndex is not used for idle, walk and run.
    case EnemyStatusType::IDLE: SetAnimtorParametar("MoveSpeed", 0.0f); break;
    case EnemyStatusType::WALK: SetAnimtorParametar("MoveSpeed", 1.0f); break;
    case EnemyStatusType::RUN: SetAnimtorParametar("MoveSpeed", 2.0f); break;
    case EnemyStatusType::ATTACK:
    case EnemyStatusType::DIE: SetAnimtorParametar("AttackType", specalIndex); break;
    default: break;
  }
}

void SoldierAnimator::SetAnimtorParametar(std::string_view name, int value) {
  if (Animator* a = FetchAnimator()) a->SetInteger(name, value);
}
void SoldierAnimator::SetAnimtorParametar(std::string_view name, float value) {
  if (Animator* a = FetchAnimator()) a->SetFloat(name, value);
}
void SoldierAnimator::SetAnimtorParametar(std::string_view name, bool value) {
  if (Animator* a = FetchAnimator()) a->SetBool(name, value);
}
void SoldierAnimator::SetAnimtorParametar(std::string_view name) {
  if (Animator* a = FetchAnimator()) a->SetTrigger(name);
}

void SoldierAnimator::DesThis() { world().Destroy(&object()); }

// Either spawner handle may be empty; one that is set drops the soldier from its list before the
// soldier is destroyed.
void SoldierAnimator::OnDisable() {
  if (EnemySquad* g = bornEnemyGroup.get()) g->Leave(object());
  if (FootpathSpawner* footpath = bornEnemyGroupT.get()) LeaveList(footpath->enemyList, object());
  world().Destroy(&object());
}

}  // namespace hc
