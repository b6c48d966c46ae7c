/*
 * Start schedules the named start step only if Begin accepts the test for level 1; Update then
 * waits out the count, and the first clear of entry group 2 finishes the level.
 */
#include "modes/free_mode_game_mession_02.h"

#include "core/game_manager.h"
#include "platform/behaviour_registry.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(FreeModeGameMession_02);

void FreeModeGameMession_02::Start() {
  if (!Begin(GameManager::Instance()->Vars().storyGameLV == 1)) return;
  StartLater("MessionStart_03");
}

void FreeModeGameMession_02::Update() {
  if (LevelDone() || !CountTo(_startTime_03, kGuard)) return;
  if (GroupCleared(EntryGroup(2)) && FirstPass(2)) FinishLevel(2, 2);
}

}  // namespace hc
