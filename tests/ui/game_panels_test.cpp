/*
 * Plays the game's panels as a player would, tapping buttons and watching adverts through the
 * fixture's helpers, then compares widgets, saved values and the clock. Each test begins with
 * OpenGame(). The time scale runs through several of them: a panel that stops the game sets it to
 * 0, and closing, reviving or going home must bring it back to 1. GameManager::Instance() is asked
 * for again after a scene load, because the new scene has its own manager, while coins and
 * settings are read through vars().
 */
#include "city/target_marker.h"
#include "platform/behaviour_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui/hud_panel.h"
#include "ui/mission_complete_panel.h"
#include "ui/scene_loader.h"
#include "ui_scene_fixture.h"

namespace hc::test {
namespace {

// Counts the damage an object is sent.
class DamageProbe : public Behaviour {
 public:
  // There are no fields to list, but BeAttack has to be listed as an operation so that damage sent
  // by name reaches the probe.
  HC_FIELDS(DamageProbe)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int d) { damage += d; }
  // A sum rather than the last hit, so an object struck twice would show 2000 instead of 1000.
  int damage = 0;
};
HC_REGISTER_BEHAVIOUR(DamageProbe);

// Ends in a slash, so H() can append a child path directly.
const char* kHud = "GameUI/Canvas/MainPanel/";

class GamePanelsTest : public UiSceneTest {
 protected:
  std::string H(const std::string& p) { return kHud + p; }
  // Switches the panel on directly instead of playing a mission to its end, then runs a frame
  // before the test reads its texts.
  void ShowMissionComplete() {
    ui().GetPanel(SceneKind::GameScene, PanelType::MISSION_PANEL)->SetActive(true);
    Frames(1);
  }
};

TEST_F(GamePanelsTest, GameOverStandsTheGameStillUntilAVideoRevives) {
  OpenGame();
  GameManager* gm = GameManager::Instance();
  // HPChange takes damage as a positive amount. This is 50 more than full health, yet HP is
  // expected to read 0 below, not -50.
  gm->HPChange(vars().playerConfig.defcultHP + 50);
  ASSERT_TRUE(Shown("GameUI/Canvas/GameOverPanel"));
  EXPECT_FLOAT_EQ(world.time().timeScale, 0);
  const double t = world.time().time;
  Seconds(1);
  EXPECT_DOUBLE_EQ(world.time().time, t);

  // The video plays on real time while the game stands still.
  Tap("GameUI/Canvas/GameOverPanel/RevivalBtn");
  ASSERT_TRUE(VideoOnScreen());
  // Still 0 while the video runs: the revival comes from watching it, not from the tap.
  EXPECT_EQ(vars().playerConfig.HP, 0);
  WatchAdvert();
  EXPECT_EQ(vars().playerConfig.HP, vars().playerConfig.defcultHP);
  EXPECT_FALSE(Shown("GameUI/Canvas/GameOverPanel"));
  EXPECT_FLOAT_EQ(world.time().timeScale, 1);
}

TEST_F(GamePanelsTest, GameOverHomeLeavesTheClockRunningInTheMenu) {
  OpenGame();
  GameManager::Instance()->HPChange(100000);
  ASSERT_FLOAT_EQ(world.time().timeScale, 0);
  Tap("GameUI/Canvas/GameOverPanel/HomeBtn");
  EXPECT_GE(RunUntilScene("ManueScene"), 100);
  EXPECT_FLOAT_EQ(world.time().timeScale, 1);
  // The menu's own timed steps run again: a video reward enters the game 0.1 s later.
  if (SceneObject* sign = At("Canvas/SignPanel"); sign && sign->activeSelf()) Tap("Canvas/SignPanel/CloseBtn");
  Seconds(0.5f);
  Tap("Canvas/MainPanel/GtaBtn");
  DismissInterstitial();
  Tap("Canvas/ChooseRolePanel/ChooseRoleBord/RoleGroup/Role1");
  Tap("Canvas/ChooseRolePanel/NoHave/Free");
  WatchAdvert();
  // A load under way shows that the delayed step ran; with the time scale left at 0 it would never
  // come due.
  EXPECT_TRUE(SceneLoader::Registered()->loading());
}

TEST_F(GamePanelsTest, MissionCompletePaysWhatItShowsOnceAndTheCounterOutlivesTheScene) {
  OpenGame();
  const auto& levels = vars().missionLevelConfigs;
  const int coins = vars().playerConfig.coin;
  ShowMissionComplete();
  EXPECT_EQ(Get<Text>("GameUI/Canvas/MessionPanel/Reward/RewardCount")->text, "+" + std::to_string(levels[0].rewardCount));
  EXPECT_EQ(Get<Text>("GameUI/Canvas/MessionPanel/RewardMore/RewardCount")->text,
            "+" + std::to_string(levels[0].rewardCount * 3));
  // Fetched before Next is tapped, so its handlers can be called directly while the load is
  // running.
  auto* panel = Get<MissionCompletePanel>("GameUI/Canvas/MessionPanel");
  Tap("GameUI/Canvas/MessionPanel/NextBtn");
  DismissInterstitial();
  EXPECT_EQ(vars().playerConfig.coin, coins + levels[0].rewardCount);
  // lv counts from 0 and picks the reward entry: level 0 has been paid, and entry 1 is next.
  EXPECT_EQ(GameManager::Instance()->lv, 1);
  // The board coming back during the load and a second Next pay nothing more.
  ShowMissionComplete();
  panel->OnNextBtnDown();
  panel->GetMoreCoin();
  // Same sum as before the extra calls: neither the plain nor the tripled reward is paid a second
  // time.
  EXPECT_EQ(vars().playerConfig.coin, coins + levels[0].rewardCount);
  EXPECT_EQ(GameManager::Instance()->lv, 1);
  EXPECT_GE(RunUntilLoaded(), 100);
  EXPECT_EQ(GameManager::Instance()->lv, 1);  // the new scene's manager has the run's counter

  // The next level through the video: three times its own reward.
  Seconds(0.5f);
  ShowMissionComplete();
  EXPECT_EQ(Get<Text>("GameUI/Canvas/MessionPanel/Reward/RewardCount")->text, "+" + std::to_string(levels[1].rewardCount));
  Tap("GameUI/Canvas/MessionPanel/GetMoreBtn");
  ASSERT_TRUE(VideoOnScreen());
  WatchAdvert();
  // With rewards of 100 and 200 the balance would stand 100 + 3 * 200 = 700 above the start.
  EXPECT_EQ(vars().playerConfig.coin, coins + levels[0].rewardCount + 3 * levels[1].rewardCount);
  EXPECT_EQ(GameManager::Instance()->lv, 2);
  RunUntilLoaded();

  // Past the last entry the reward stays that of the last entry.
  GameManager::Instance()->lv = static_cast<int>(levels.size()) + 3;
  ShowMissionComplete();
  EXPECT_EQ(Get<Text>("GameUI/Canvas/MessionPanel/Reward/RewardCount")->text, "+" + std::to_string(levels.back().rewardCount));
  Tap("GameUI/Canvas/MessionPanel/HomeBtn");
  DismissInterstitial();
  EXPECT_GE(RunUntilScene("ManueScene"), 1);
}

TEST_F(GamePanelsTest, SettingsFromTheHudKeepTheHudAndStopTheGame) {
  OpenGame();
  Tap(H("SettingBtn"));
  DismissInterstitial();
  ASSERT_TRUE(Shown("GameUI/Canvas/SettingPanel"));
  EXPECT_TRUE(Shown("GameUI/Canvas/MainPanel"));
  EXPECT_FLOAT_EQ(world.time().timeScale, 0);
  Tap("GameUI/Canvas/SettingPanel/CloseBtn");
  EXPECT_FLOAT_EQ(world.time().timeScale, 1);
  Tap(H("SettingBtn"));
  // Home is tapped while the game is stopped, so this way out has to restore the time scale just
  // as CloseBtn does.
  Tap("GameUI/Canvas/SettingPanel/HomeBtn");
  EXPECT_GE(RunUntilScene("ManueScene"), 100);
  EXPECT_FLOAT_EQ(world.time().timeScale, 1);
}

TEST_F(GamePanelsTest, TheHudShowsTheHeroAndSellsTheClearingOfCrime) {
  OpenGame();
  PlayerConfig& p = vars().playerConfig;
  GameManager* gm = GameManager::Instance();
  gm->HPChange(p.defcultHP / 4);
  // Exactly the first threshold is enough for crime level 1, which fills a fifth of the bar.
  gm->CirValeChange(p.PlayerCrimeValueLvUp[0]);
  // One coin short of the price, so the first tap must change nothing; with 1000 the second tap
  // succeeds and leaves 0.
  p.coin = 999;
  Frames(1);
  EXPECT_FLOAT_EQ(Get<Image>(H("BloodBack/Blood"))->fill(), 0.75f);
  EXPECT_FLOAT_EQ(Get<Image>(H("CrimeBack/Crime"))->fill(), 0.2f);
  EXPECT_EQ(Get<Text>(H("CoinBox/Coin"))->text, "999");
  ASSERT_TRUE(Shown(H("ClearCrimeGroup")));
  Tap(H("ClearCrimeGroup/ClearCrimeBtn"));
  EXPECT_EQ(p.PlayerCrimeLv, 1);  // too few coins: nothing happens
  using ToolTypes::EnemyKind;
  // The damage each kind should receive from the clearing: four kinds take 1000, while NPC and
  // RocketSoldier must stay untouched.
  const std::pair<EnemyKind, int> kinds[] = {{EnemyKind::ArmoredCar, 1000}, {EnemyKind::Soldier, 1000},
                                             {EnemyKind::Helicopter, 1000}, {EnemyKind::Tank, 1000},
                                             {EnemyKind::NPC, 0}, {EnemyKind::RocketSoldier, 0}};
  // Filled in the order of kinds, so index i below pairs a probe with its expected damage.
  std::vector<DamageProbe*> probes;
  for (auto [kind, expected] : kinds) {
    SceneObject* o = world.CreateObject("Tagged");
    o->AddBehaviour<TargetMarker>()->enemyType = kind;
    probes.push_back(o->AddBehaviour<DamageProbe>());
  }
  p.coin = 1000;
  Tap(H("ClearCrimeGroup/ClearCrimeBtn"));
  for (size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(probes[i]->damage, kinds[i].second) << i;
  EXPECT_EQ(p.coin, 0);
  EXPECT_EQ(p.PlayerCrimeLv, 0);
  EXPECT_FALSE(Shown(H("ClearCrimeGroup")));
  // Crime from the kills just made is cleared too, for four seconds.
  Seconds(1.5f);
  // Enough for level 1 again, but only 1.5 s after the clearing. The check a second later, at
  // about 2.5 s, is still inside the four seconds.
  gm->CirValeChange(p.PlayerCrimeValueLvUp[0]);
  Seconds(1);
  EXPECT_EQ(p.PlayerCrimeLv, 0);

  // In the siege the group never shows.
  vars().gameType = GameType::SIEGE_GAME;
  // Run again after the game type has changed. The crime level is then set by hand, since a level
  // above 0 is what showed the group earlier.
  gm->InitGame();
  p.PlayerCrimeLv = 5;
  Frames(1);
  EXPECT_FALSE(Shown(H("ClearCrimeGroup")));
}

TEST_F(GamePanelsTest, SkillButtonsFollowTheLocksAndCoolDown) {
  // Unlocked before OpenGame(), so the HUD already finds skill 1 open when the game starts.
  vars().playerConfig.skillInfos_Hulk[1].isLock = false;
  OpenGame();
  struct Case {
    int skill;
    bool locked;
  } cases[] = {{0, true}, {1, false}, {2, true}, {3, true}};
  for (const Case& c : cases) {
    const std::string b = H("HulkSkillBtnGroup/HulkSkill" + std::to_string(c.skill));
    EXPECT_EQ(Get<Button>(b)->interactable, !c.locked) << c.skill;
    // The Image child is visible just while the skill is locked, the opposite of the button's
    // interactable flag.
    EXPECT_EQ(Shown(b + "/Image"), c.locked) << c.skill;
  }
  // The dash (no controller in this scene yet) still starts its button's cooldown.
  LogCapture logs;
  Tap(H("HulkSkillBtnGroup/HulkSkill1"));
  EXPECT_TRUE(logs.Contains("OnWuDiBtnClick: not yet available"));
  auto* dash = Get<Button>(H("HulkSkillBtnGroup/HulkSkill1"));
  EXPECT_FALSE(dash->interactable);
  EXPECT_GT(Get<Image>(H("HulkSkillBtnGroup/HulkSkill1/Ice"))->fill(), 0.9f);
  // Brackets the end of the cooldown: still running after 49 frames, over after 51. The gap leaves
  // room for a frame of rounding.
  Frames(49);
  EXPECT_FALSE(dash->interactable);
  Frames(2);
  EXPECT_TRUE(dash->interactable);
  EXPECT_FLOAT_EQ(Get<Image>(H("HulkSkillBtnGroup/HulkSkill1/Ice"))->fill(), 0);

  // The heal for a video starts the heal button's cooldown before the video ends.
  Tap(H("HealVideo"));
  // The button tapped and the one that cools down are different: HealVideo must disable
  // GiftGroup/Heal.
  EXPECT_FALSE(Get<Button>(H("GiftGroup/Heal"))->interactable);
}

TEST_F(GamePanelsTest, TheMissionBoardShowsATextAndFadesAway) {
  OpenGame();
  EventCenter::Broadcast(GameEvent::MISSION_UI, "前往加油站");
  Frames(1);
  ASSERT_TRUE(Shown(H("MessionBord")));
  EXPECT_EQ(Get<Text>(H("MessionBord/Info"))->text, "前往加油站");
  auto* main = Get<HudPanel>("GameUI/Canvas/MainPanel");
  EXPECT_TRUE(main->missionShowing());
  // Brackets the fade: the board is still up after 2.4 s and gone after 2.8 s.
  Seconds(2.4f);
  EXPECT_TRUE(Shown(H("MessionBord")));
  Seconds(0.4f);
  EXPECT_FALSE(Shown(H("MessionBord")));
  EXPECT_FALSE(main->missionShowing());
  EventCenter::Broadcast(GameEvent::MISSION_UI, "消灭敌人");
  Frames(1);
  // A second message is closed by hand, so the board must go at once instead of waiting for the
  // fade.
  Tap(H("MessionBord/OkBtn"));
  EXPECT_FALSE(Shown(H("MessionBord")));
}

}  // namespace
}  // namespace hc::test
