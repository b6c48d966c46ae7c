/*
 * Starts the mech step when story level 3 is chosen and polls it through MechStepDone. On the
 * first pass it swaps the mech for entry 4's second object and finishes.
 */
#include "modes/mech_fight_level.h"

#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(MechFightLevel);

void MechFightLevel::Start() {
  if (!Begin(GameManager::Instance()->Vars().storyGameLV == 3)) return;
  StartLater("MessionStart_05");
}

void MechFightLevel::Update() {
  if (LevelDone() || !MechStepDone(_startTime_05) || !FirstPass(4)) return;
  if (SceneObject* mech = Go(4, 1)) mech->SetActive(false);
  if (SceneObject* after = Go(4, 2)) after->SetActive(true);
  FinishLevel(4, 4);
}

}  // namespace hc
