#pragma once
// The soldier's animation states as animation parameters: "MoveSpeed" 0/1/2 for idle, walk and run,
// "AttackType" for attacks and death. It also takes the soldier out of its squad's list, and out of the
// scene, when the soldier is switched off.
#include <string_view>

#include "enemies/base_animator_ctrl.h"
#include "city/footpath_spawner.h"
#include "enemies/enemy_squad.h"

namespace hc {

class SoldierAnimator : public BaseAnimatorCtrl {
 public:
  Handle<EnemySquad> bornEnemyGroup;
  Handle<FootpathSpawner> bornEnemyGroupT;  // the footpath spawner whose list holds this soldier
  HC_FIELDS_BASE(SoldierAnimator, BaseAnimatorCtrl, bornEnemyGroup, bornEnemyGroupT)
  HC_CONTENT_KEY("SoldierEnemyAnimCtrl")
  HC_OPERATIONS(DesThis)

  void ChangeAnimator(EnemyStatusType state, int specalIndex) override;
  void SetAnimtorParametar(std::string_view name, int value);
  void SetAnimtorParametar(std::string_view name, float value);
  void SetAnimtorParametar(std::string_view name, bool value);
  void SetAnimtorParametar(std::string_view name);
  void BornInit(EnemySquad* group) { bornEnemyGroup = Handle<EnemySquad>(group); }
  void BornInit(FootpathSpawner* footpath) { bornEnemyGroupT = Handle<FootpathSpawner>(footpath); }
  // The same for a spawner handed in as a behaviour (anything but a footpath spawner is ignored).
  void BornInit(Behaviour* spawner) { BornInit(dynamic_cast<FootpathSpawner*>(spawner)); }
  void DesThis();

  void OnDisable() override;
};

}  // namespace hc
