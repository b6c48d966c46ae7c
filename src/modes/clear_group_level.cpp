/*
 * Readies the level when story level 1 is chosen, then polls entry 2's squad and finishes once
 * none of it is alive.
 */
#include "modes/clear_group_level.h"

#include "core/game_manager.h"
#include "platform/behaviour_registry.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(ClearGroupLevel);

void ClearGroupLevel::Start() {
  if (!Begin(GameManager::Instance()->Vars().storyGameLV == 1)) return;
  StartLater("MessionStart_03");
}

void ClearGroupLevel::Update() {
  if (LevelDone() || !CountTo(_startTime_03, kGuard)) return;
  if (GroupCleared(EntryGroup(2)) && FirstPass(2)) FinishLevel(2, 2);
}

}  // namespace hc
