/*
 * Shows the panel on the GameOver event and offers two ways out, a revival paid for by a rewarded
 * video or a return to the menu scene. The listener is added once the panel has registered and
 * taken off again in OnDestroy.
 */
#include "ui/game_over_panel.h"

#include "ads/ads_manager.h"
#include "core/event_center.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "ui/scene_loader.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(GameOverPanel);

void GameOverPanel::InitPanelType() {
  BasePanel::InitPanelType();
  EventCenter::AddListener(GameEvent::GameOver, EventCallback<>(this, &GameOverPanel::OnGameOver));
  listening_ = true;
}

void GameOverPanel::OnDestroy() {
  BasePanel::OnDestroy();
  // A panel destroyed before InitPanelType ran has no listener to remove.
  if (!listening_) return;
  try {
    EventCenter::RemoveListener(GameEvent::GameOver, EventCallback<>(this, &GameOverPanel::OnGameOver));
  } catch (const EventCenterError& e) {
    log::Error("{}", e.what());
  }
}

void GameOverPanel::OnShow() { FeatureTally::Note(world(), kGameOverShown); }

void GameOverPanel::OnRevivalBtnClick() {
  log::Info("复活");
  // The video's callback can come after the panel is gone, so it holds a handle and tests it.
  Handle<GameOverPanel> self = handle<GameOverPanel>();
  if (AdsManager* ads = AdsManager::Instance())
    ads->ADSVideoShow(1, [self] { if (self) self->Revival(); }, "重新开始游戏");
}

void GameOverPanel::Revival() {
  PlayerConfig& p = GameManager::Instance()->Vars().playerConfig;
  p.HP = p.defcultHP;
  FeatureTally::Note(world(), "revive");
  Hide();
}

void GameOverPanel::OnHomeBtnClick() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ADSInterstitialShow("无");
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSync("ManueScene");
}

}  // namespace hc
