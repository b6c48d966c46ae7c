#pragma once
// A pedestrian of the city: a target with a health bar that the hero can hurt and kill. Its death stops
// its walking, plays "die", pays experience, crime and 10 coins, then the common death step, and the body
// goes 2.5 s later. A pedestrian switched off (its crowd area left behind) is removed too.
#include "enemies/health_bar_enemy.h"

namespace hc {

class CivilianCtrl : public HealthBarEnemy {
 public:
  static constexpr int kCoins = 10;
  static constexpr float kRemoveAfter = 2.5f;
  HC_FIELDS_BASE(CivilianCtrl, HealthBarEnemy)
  HC_CONTENT_KEY("NPCCtrl")

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Die() override;
};

}  // namespace hc
