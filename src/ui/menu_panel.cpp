/*
 * Keeps the coin text current each frame and turns menu clicks into panels opened through GetPanel
 * or a scene loaded through SceneLoader. The mode handlers leave the chosen gameType in the game
 * manager's shared vars, while the sign and gift handlers switch the hero preview before their
 * panel opens.
 */
#include "ui/menu_panel.h"

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "ui/hero_preview.h"
#include "ui/scene_loader.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(MenuPanel);

namespace {
void Interstitial() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ADSInterstitialShow("无");
}
// Needs a live game manager, since the instance is dereferenced without a test; Update, which runs
// every frame, tests for null itself.
ManagerVars& Vars() { return GameManager::Instance()->Vars(); }
}  // namespace

void MenuPanel::InitPanelType() {
  BasePanel::InitPanelType();
  Show();
}

void MenuPanel::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (Text* t = coin.get()) t->SetText(std::to_string(gm->GetCoin()));
  ManagerVars& v = gm->Vars();
  int locked = 0;
  // Adds 1 for each locked skin, so two locked and one open give 2, which is enough for the test
  // below.
  for (const SkinInfo& s : v.playerConfig.skinInfos) locked += s.isLock;
  // This achievement greets a player who has not collected heroes yet.
  if (locked >= 2 && v.achievementInfos.size() > 2) v.achievementInfos[2].isFinish = true;
}

void MenuPanel::OnSignClick() {
  log::Info("点击Sign");
  // Entry 1 goes on and entries 0 and 2 go off, so one preview is on at a time.
  // SignInPanel::OnCloseClick puts entry 0 back and shows the preview image again.
  SetPreview(world(), {{1, true}, {0, false}, {2, false}});
  ShowPreviewImage(object(), false);
  GetPanel(PanelType::SIGN_PANEL, true);
}

void MenuPanel::OnGiftClick() {
  log::Info("点击Gift");
  SetPreview(world(), {{1, true}, {0, false}, {2, false}});
  ShowPreviewImage(object(), false);
  GetPanel(PanelType::GIFT_PANEL, true);
}

void MenuPanel::OnAchiveClick() {
  log::Info("点击Achive");
  Interstitial();
  GetPanel(PanelType::ACHIEVEMENT_PANEL, true);
}

void MenuPanel::OnGtaGameClick() {
  log::Info("点击Gta");
  // The mode is stored before the panel opens, so whatever the opening runs already finds
  // GTA_GAME.
  Vars().gameType = GameType::GTA_GAME;
  GetPanel(PanelType::CHOOSEHERO_PANEL, true);
  Interstitial();
}

void MenuPanel::OnMissionGameClick() {
  log::Info("点击MissionGame");
  Interstitial();
  Vars().gameType = GameType::MISSION_GAME;
  GetPanel(PanelType::CHOOSELEVEL_PANEL, true);
}

void MenuPanel::OnSiegeGameClick() {
  log::Info("点击SiegeGame");
  Interstitial();
  Vars().gameType = GameType::SIEGE_GAME;
  GetPanel(PanelType::CHOOSEHERO_PANEL, true);
}

// The new game is the siege arena: the scene is played in the siege mode, whatever mode was picked before.
void MenuPanel::OnNewGameClick() {
  Vars().gameType = GameType::SIEGE_GAME;
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSync("SurvivalScene3");
}

void MenuPanel::OnSettingClick() {
  log::Info("点击设置按钮");
  GetPanel(PanelType::SET_PANEL, true);
}

}  // namespace hc
