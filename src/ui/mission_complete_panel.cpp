#include "ui/mission_complete_panel.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/ui/text.h"
#include "ui/scene_loader.h"
#include "ui/run_level.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(MissionCompletePanel);

void MissionCompletePanel::Awake() {
  // Before anything of the new scene starts, its manager gets the run's counter back.
  if (GameManager* gm = GameManager::Instance()) gm->lv = RunLevel();
}

int MissionCompletePanel::Reward() const {
  GameManager* gm = GameManager::Instance();
  const auto& levels = gm->Vars().missionLevelConfigs;
  if (levels.empty()) return 0;
  // The level just cleared pays its own reward, the one the level list showed for it. (Counting the run's
  // clears instead paid a level chosen from the list the first level's reward, and let the endless level,
  // played again and again, climb to the rewards of entries it never is.)
  const int played = ClearedLevel() >= 0 ? ClearedLevel() : gm->lv;
  size_t i = static_cast<size_t>(std::clamp(played, 0, static_cast<int>(levels.size()) - 1));
  return levels[i].rewardCount;
}

void MissionCompletePanel::OnShow() {
  const int r = Reward();
  if (Text* t = Part<Text>("Reward/RewardCount")) t->SetText("+" + std::to_string(r));
  if (Text* t = Part<Text>("RewardMore/RewardCount")) t->SetText("+" + std::to_string(r * getCoinTurns));
}

void MissionCompletePanel::Advance(int multiplier) {
  if (leaving_) return;
  leaving_ = true;
  GameManager* gm = GameManager::Instance();
  // The reward on screen is the one paid.
  const int r = Reward() * multiplier;
  gm->lv += 1;
  RunLevel() = gm->lv;
  Hide();
  gm->GetCoin(r);
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSync("GameScene");
}

void MissionCompletePanel::OnNextBtnDown() {
  if (leaving_) return;
  if (AdsManager* ads = AdsManager::Instance()) ads->ADSInterstitialShow("无");
  Advance(1);
}

void MissionCompletePanel::OnGetMoreBtnDown() {
  log::Info("获得更多金币");
  Handle<MissionCompletePanel> self = handle<MissionCompletePanel>();
  if (AdsManager* ads = AdsManager::Instance())
    ads->ADSVideoShow(1, [self] { if (self) self->Invoke("GetMoreCoin", 0.1f); }, "Gift获得双倍金币");
}

void MissionCompletePanel::GetMoreCoin() { Advance(getCoinTurns); }

void MissionCompletePanel::OnHomeBtnDown() {
  log::Info("返回主界面");
  if (AdsManager* ads = AdsManager::Instance()) ads->ADSInterstitialShow("无");
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSync("ManueScene");
}

}  // namespace hc
