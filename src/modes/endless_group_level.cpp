#include "modes/endless_group_level.h"

#include <algorithm>

#include "core/game_manager.h"
#include "enemies/enemy_squad.h"
#include "modes/mission_rules.h"
#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(EndlessGroupLevel);

void EndlessGroupLevel::Start() {
  if (!Begin(GameManager::Instance()->Vars().storyGameLV + 1 > 4)) return;
  Invoke([this] {
    GameManager* gm = GameManager::Instance();
    gm->isMissionStarted = false;
    if (EnemySquad* g = EntryGroup(5)) {
      const int lv = gm->lv;
      SetWaveCount(*g, 0, 5 - ((lv % 4) + 4) % 4);
      SetWaveCount(*g, 2, 2);
      g->object().SetActive(true);
    }
    if (SceneObject* holder = Go(5, 1)) holder->SetActive(true);
    Broadcast("Destory Enemy");
  }, kStartAfter);
}

// Each clear unlocks one entry more of the level list, up to the last one it offers; the chosen level
// stays, so the next play is the endless level again.
void EndlessGroupLevel::Update() {
  if (LevelDone() || !CountTo(_startTime_0X, kGuard)) return;
  if (!GroupCleared(EntryGroup(5)) || !FirstPass(5)) return;
  ManagerVars& v = GameManager::Instance()->Vars();
  const int last = v.PlayableMissionLevels() - 1;
  const int unlock = std::min(last, v.playerConfig.MissionMaxLevel + 1);
  FinishLevel(unlock, -1);
}

}  // namespace hc
