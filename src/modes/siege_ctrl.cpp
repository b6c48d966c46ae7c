#include "modes/siege_ctrl.h"

#include "core/game_manager.h"
#include "enemies/enemy_spawner.h"
#include "modes/mission_rules.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SiegeCtrl);

// The set-up waits for Start: the hero's creation starts the game (crime back to 0), and every creation
// step of the scene comes before the first start.
void SiegeCtrl::Start() {
  siege_ = ChosenMode() == GameType::SIEGE_GAME;
  if (!siege_) return;
  GameManager::Instance()->Vars().playerConfig.PlayerCrimeLv = kTopCrimeLevel;
  StartSequence(HoldCrimeLevel());
  auto* spawner = object().GetBehaviour<EnemySpawner>();
  if (!spawner || spawner->enemysInfo.bornEnemyInfo.size() < 5 || spawner->enemysInfo.bornEnemyInfo[4].bornE.size() < 3) {
    log::Error("{}: the siege needs the enemy spawner beside it with 5 crime levels of at least 3 kinds; its force "
               "stays as authored",
               object().path());
    return;
  }
  auto& levels = spawner->enemysInfo.bornEnemyInfo;
  levels[4].bornE[EnemySpawner::kSoldier].enemyTypeIndex = kSiegeSoldiers;
  levels[4].bornE[EnemySpawner::kArmoredCar].enemyTypeIndex = kSiegeArmoredCars;
}

Sequence SiegeCtrl::HoldCrimeLevel() {
  co_await WaitSeconds(kHoldAgainAfter);
  GameManager::Instance()->Vars().playerConfig.PlayerCrimeLv = kTopCrimeLevel;
}

void SiegeCtrl::Update() {
  if (siege_) GameManager::Instance()->Vars().playerConfig.PlayerCrimeValue += 1;
}

}  // namespace hc
