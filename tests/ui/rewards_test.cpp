#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui/achievement_panel.h"
#include "ui/hud_panel.h"
#include "ui/level_up_panel.h"
#include "ui/sign_in_panel.h"
#include "ui_scene_fixture.h"

namespace hc::test {
namespace {

class RewardsTest : public UiSceneTest {
 protected:
  SignInPanel* sign() { return Get<SignInPanel>("Canvas/SignPanel"); }
  std::string Bg(SceneObject* slot) { return slot->Find("Bg")->GetBehaviour<Image>()->sprite.name; }
  bool Pressable(const std::string& path) { return Get<Button>(path)->interactable; }
};

TEST_F(RewardsTest, SignInOpensOnTheFirstMenuOfADayAndPaysThatDay) {
  const int coins = vars().playerConfig.coin;
  Open("ManueScene");
  Seconds(0.5f);
  ASSERT_TRUE(Shown("Canvas/SignPanel"));
  EXPECT_EQ(vars().signConfig.signDay, "2025:03:05");
  ASSERT_NE(sign()->todaySlot(), nullptr);
  EXPECT_EQ(Bg(sign()->todaySlot()), "Slot_Today");
  EXPECT_TRUE(Shown("CameraRoleTrans/Hero1"));  // the sign-in hero on the stand

  Tap("Canvas/SignPanel/GetBtn");
  DismissInterstitial();
  EXPECT_EQ(vars().playerConfig.coin, coins + 200);
  EXPECT_EQ(vars().signConfig.signDayCount, 1);
  EXPECT_TRUE(vars().signConfig.isSign);
  EXPECT_EQ(Bg(sign()->todaySlot()), "Slot_Done");
  EXPECT_FALSE(Pressable("Canvas/SignPanel/GetBtn"));
  EXPECT_FALSE(Pressable("Canvas/SignPanel/MoreBtn"));
  Tap("Canvas/SignPanel/GetBtn");  // a second press pays nothing
  EXPECT_EQ(vars().playerConfig.coin, coins + 200);
  Tap("Canvas/SignPanel/CloseBtn");
  EXPECT_FALSE(Shown("Canvas/SignPanel"));
  EXPECT_TRUE(Shown("Canvas/MainPanel/PlayerShow_RawImg"));

  // The same day again: the panel stays shut and the claimed days show as done.
  Open("ManueScene");
  EXPECT_FALSE(Shown("Canvas/SignPanel"));
  EXPECT_EQ(sign()->todaySlot(), nullptr);
  EXPECT_FALSE(Pressable("Canvas/SignPanel/GetBtn"));

  // The next day: the second entry, claimed through a video for three times its coins.
  world.clock().Fix({2025, 3, 6, 8, 0, 0});
  Open("ManueScene");
  Seconds(0.5f);
  ASSERT_TRUE(Shown("Canvas/SignPanel"));
  Tap("Canvas/SignPanel/MoreBtn");
  ASSERT_TRUE(VideoOnScreen());
  WatchAdvert();
  EXPECT_EQ(vars().playerConfig.coin, coins + 200 + 300 * 3);
  EXPECT_EQ(vars().signConfig.signDayCount, 2);

  // The seventh entry is offered every day once reached.
  vars().signConfig.signDayCount = 6;
  world.clock().Fix({2025, 3, 9, 8, 0, 0});
  Open("ManueScene");
  Tap("Canvas/SignPanel/GetBtn");
  EXPECT_EQ(vars().signConfig.signDayCount, 6);
  EXPECT_EQ(vars().playerConfig.coin, coins + 200 + 900 + 1000);
}

TEST_F(RewardsTest, ASkinDayGivesTheSignInHeroAndASignInFromTheFutureChangesNothing) {
  vars().signConfig.signDayCount = 2;  // the third day holds the hero
  Open("ManueScene");
  Tap("Canvas/SignPanel/GetBtn");
  EXPECT_FALSE(vars().playerConfig.skinInfos[1].isLock);

  SetUp();
  vars().signConfig = {false, "2030:01:01", 4};
  const int coins = vars().playerConfig.coin;
  LogCapture logs;
  Open("ManueScene");
  EXPECT_FALSE(Shown("Canvas/SignPanel"));
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "is after today"));
  EXPECT_EQ(vars().signConfig.signDay, "2030:01:01");
  EXPECT_EQ(vars().signConfig.signDayCount, 4);
  EXPECT_EQ(vars().playerConfig.coin, coins);
}

TEST_F(RewardsTest, TheFirstCloseAfterAMenuLoadShowsNoInterstitial) {
  Open("ManueScene");
  Seconds(0.5f);
  Tap("Canvas/SignPanel/CloseBtn");
  EXPECT_EQ(analytics.Count("插屏事件触发"), 0u);
  Tap("Canvas/MainPanel/SignBtn");
  EXPECT_TRUE(Shown("Canvas/SignPanel"));
  Tap("Canvas/SignPanel/CloseBtn");
  EXPECT_EQ(analytics.Count("插屏统计|插屏事件触发|摘要：无"), 1u);
}

TEST_F(RewardsTest, AFinishedAchievementIsClaimedOnce) {
  vars().achievementInfos[0].isFinish = true;
  const int coins = vars().playerConfig.coin;
  OpenMenu();
  Tap("Canvas/MainPanel/AchiveBtn");
  DismissInterstitial();
  auto* panel = Get<AchievementPanel>("Canvas/AchievementPanel");
  ASSERT_TRUE(Shown("Canvas/AchievementPanel"));
  SceneObject* row0 = panel->Row(0);
  SceneObject* row1 = panel->Row(1);
  ASSERT_TRUE(row0 && row1);
  EXPECT_EQ(row0->Find("Info")->GetBehaviour<Text>()->text, vars().achievementInfos[0].achievenmentInfo);
  EXPECT_EQ(row0->Find("GetNumber")->GetBehaviour<Text>()->text, "+100");
  EXPECT_TRUE(row0->Find("CanGet")->activeSelf());
  EXPECT_FALSE(row0->Find("IsGet")->activeSelf());
  TapAt(Middle(*row0->Find("CanGet/Button")));
  EXPECT_EQ(vars().playerConfig.coin, coins + 100);
  EXPECT_TRUE(vars().achievementInfos[0].isGet);
  EXPECT_TRUE(row0->Find("IsGet")->activeSelf());
  EXPECT_FALSE(row0->Find("CanGet")->activeSelf());

  EXPECT_TRUE(row1->Find("NoGet")->activeSelf());
  TapAt(Middle(*row1->Find("NoGet/Button")));
  EXPECT_FALSE(Shown("Canvas/AchievementPanel"));
  EXPECT_EQ(vars().playerConfig.coin, coins + 100);
  // The menu marks its own achievement while heroes are still to be collected.
  EXPECT_TRUE(vars().achievementInfos[2].isFinish);
}

TEST_F(RewardsTest, TheGiftPanelGivesTheSignInHeroForAVideo) {
  OpenMenu();
  ui().GetPanel(SceneKind::MenuScene, PanelType::GIFT_PANEL)->SetActive(true);
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/GiftPanel/CloseBtn"));
  Seconds(1.0f);
  EXPECT_TRUE(Shown("Canvas/GiftPanel/CloseBtn"));
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(At("Canvas/GiftPanel/CloseBtn")->localScale().x, 1);
  Tap("Canvas/GiftPanel/GetBtn");
  ASSERT_TRUE(VideoOnScreen());
  WatchAdvert();
  EXPECT_FALSE(vars().playerConfig.skinInfos[1].isLock);
  EXPECT_FALSE(Shown("Canvas/GiftPanel"));
}

TEST_F(RewardsTest, ALevelUpOpensTheChoiceAndTheChoiceRaisesTheSkill) {
  OpenGame();
  GameManager* gm = GameManager::Instance();
  auto* rank = Get<LevelUpPanel>("GameUI/Canvas/RankUpPanel");
  ASSERT_FALSE(Shown("GameUI/Canvas/RankUpPanel"));
  gm->ExpChange(vars().playerConfig.playerLvUpNeed[0]);
  ASSERT_TRUE(Shown("GameUI/Canvas/RankUpPanel"));
  EXPECT_TRUE(Shown("GameUI/Canvas/RankUpPanel/GetNewSkill"));  // every special skill is still locked
  EXPECT_EQ(rank->offeredSpecial(), 0);
  const int level = vars().playerConfig.skillBase_Hulk[0].level;
  Tap("GameUI/Canvas/RankUpPanel/GetFitLevelUp/PlainBtn");
  EXPECT_EQ(vars().playerConfig.skillBase_Hulk[0].level, level + 1);
  EXPECT_FALSE(Shown("GameUI/Canvas/RankUpPanel"));

  // A new skill for a video: unlocked, its HUD button comes alive, and the coins are added.
  const int coins = vars().playerConfig.coin;
  gm->ExpChange(vars().playerConfig.playerLvUpNeed[1]);
  ASSERT_TRUE(Shown("GameUI/Canvas/RankUpPanel"));
  EXPECT_FALSE(Get<Button>("GameUI/Canvas/MainPanel/HulkSkillBtnGroup/HulkSkill0")->interactable);
  Tap("GameUI/Canvas/RankUpPanel/GetNewSkill/VideoBtn");
  ASSERT_TRUE(VideoOnScreen());
  EXPECT_TRUE(Shown("GameUI/Canvas/RankUpPanel"));  // open until the reward comes
  // The network has nothing more to give after this one.
  for (int i = 0; i < 3; ++i) net().ForceFail(AdsManager::kTestRewardedUnit);
  WatchAdvert();
  EXPECT_FALSE(vars().playerConfig.skillInfos_Hulk[0].isLock);
  EXPECT_TRUE(Get<Button>("GameUI/Canvas/MainPanel/HulkSkillBtnGroup/HulkSkill0")->interactable);
  EXPECT_FALSE(Shown("GameUI/Canvas/MainPanel/HulkSkillBtnGroup/HulkSkill0/Image"));
  EXPECT_EQ(vars().playerConfig.coin, coins + 1000);
  EXPECT_FALSE(Shown("GameUI/Canvas/RankUpPanel"));

  // With no video to be had, a video choice keeps the panel open and the plain choice still pays.
  Seconds(1);
  gm->ExpChange(vars().playerConfig.playerLvUpNeed[2]);
  ASSERT_TRUE(Shown("GameUI/Canvas/RankUpPanel"));
  EXPECT_TRUE(Shown("GameUI/Canvas/RankUpPanel/GetNewSkill"));
  EXPECT_EQ(rank->offeredSpecial(), 1);
  LogCapture logs;
  Tap("GameUI/Canvas/RankUpPanel/GetCoin/VideoBtn");
  EXPECT_TRUE(logs.Contains("激励视频加载失败"));
  EXPECT_TRUE(Shown("GameUI/Canvas/RankUpPanel"));
  Tap("GameUI/Canvas/RankUpPanel/GetCoin/PlainBtn");
  EXPECT_EQ(vars().playerConfig.coin, coins + 1000 + 500);
  EXPECT_FALSE(Shown("GameUI/Canvas/RankUpPanel"));
}

TEST_F(RewardsTest, ProgressIsSavedAtASceneChangeAndReadByTheNextScene) {
  OpenMenu();
  vars().playerConfig.coin = 4321;
  vars().playerConfig.skinInfos[2].isLock = false;
  vars().playerConfig.MissionMaxLevel = 3;
  Open("GameScene");  // the menu's manager writes the record as it goes
  EXPECT_EQ(vars().playerConfig.coin, 4321);
  world.DestroySceneObjects();  // the game ends; its manager writes the record too

  // A new run: the authored configuration again, the same settings store.
  ManagerVars::ReplaceShared(ManagerVars::FromJson(ReadJsonFile(ManagerVars::ResourcePath()), "Manager.json"));
  EXPECT_NE(vars().playerConfig.coin, 4321);
  Open("ManueScene");
  EXPECT_EQ(vars().playerConfig.coin, 4321);
  EXPECT_FALSE(vars().playerConfig.skinInfos[2].isLock);
  EXPECT_EQ(vars().playerConfig.MissionMaxLevel, 3);
  EXPECT_EQ(vars().signConfig.signDay, "2025:03:05");
  EXPECT_FALSE(Shown("Canvas/SignPanel"));  // today's sign-in check survived the restart
}

}  // namespace
}  // namespace hc::test
