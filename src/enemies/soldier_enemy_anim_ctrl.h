#pragma once
// The soldier's animation states as animation parameters: "MoveSpeed" 0/1/2 for idle, walk and run,
// "AttackType" for attacks and death. It also takes the soldier out of its squad's list, and out of the
// scene, when the soldier is switched off.
#include <string_view>

#include "enemies/base_animator_ctrl.h"
#include "city/traffic_system_npc.h"
#include "enemies/born_enemy_group.h"

namespace hc {

class SoldierEnemyAnimCtrl : public BaseAnimatorCtrl {
 public:
  Handle<BornEnemyGroup> bornEnemyGroup;
  Handle<TrafficSystem_NPC> bornEnemyGroupT;  // the footpath spawner whose list holds this soldier
  HC_FIELDS_BASE(SoldierEnemyAnimCtrl, BaseAnimatorCtrl, bornEnemyGroup, bornEnemyGroupT)
  HC_OPERATIONS(DesThis)

  void ChangeAnimator(EnemyStatusType state, int specalIndex) override;
  void SetAnimtorParametar(std::string_view name, int value);
  void SetAnimtorParametar(std::string_view name, float value);
  void SetAnimtorParametar(std::string_view name, bool value);
  void SetAnimtorParametar(std::string_view name);
  void BornInit(BornEnemyGroup* group) { bornEnemyGroup = Handle<BornEnemyGroup>(group); }
  void BornInit(TrafficSystem_NPC* footpath) { bornEnemyGroupT = Handle<TrafficSystem_NPC>(footpath); }
  // The same for a spawner handed in as a behaviour (anything but a footpath spawner is ignored).
  void BornInit(Behaviour* spawner) { BornInit(dynamic_cast<TrafficSystem_NPC*>(spawner)); }
  void DesThis();

  void OnDisable() override;
};

}  // namespace hc
