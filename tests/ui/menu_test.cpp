/*
 * Plays the menu as a user would, by taps on object paths, from the main panel through the level
 * list or the hero choice to the start of loading. Each test sets coins, locks or progress in the
 * shared vars, taps, and then checks both the visible objects and the same vars. Values that a
 * panel reads on opening have to be set before the menu is opened.
 */
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui/level_list_panel.h"
#include "ui/hero_choice_panel.h"
#include "ui/scene_loader.h"
#include "ui_scene_fixture.h"

namespace hc::test {
namespace {

// Ends in a slash because R() appends the rest of the path directly.
const char* kRole = "Canvas/ChooseRolePanel/";

class MenuTest : public UiSceneTest {
 protected:
  // Reaches the hero choice through free roam. A failed ASSERT in a helper returns only from the
  // helper, so the calling test still runs on.
  void OpenChoice() {
    OpenMenu();
    Tap("Canvas/MainPanel/GtaBtn");
    DismissInterstitial();
    ASSERT_TRUE(Shown("Canvas/ChooseRolePanel"));
  }
  // Without a registered loader nothing is loading, so the null check makes this false.
  bool Loading() { return SceneLoader::Registered() && SceneLoader::Registered()->loading(); }
  std::string R(const std::string& p) { return kRole + p; }
};

TEST_F(MenuTest, BuyingAHeroNeedsEnoughCoins) {
  OpenChoice();
  Tap(R("ChooseRoleBord/RoleGroup/Role1"));
  // A copy, so the price and levels compared below stay as they were before the purchase.
  const SkinInfo hero = vars().playerConfig.skinInfos[1];
  EXPECT_TRUE(Shown(R("NoHave")));
  EXPECT_FALSE(Shown(R("PlayBtn")));
  EXPECT_TRUE(Shown(R("ChooseRoleBord/RoleGroup/Role1/Check")));
  EXPECT_FALSE(Shown(R("ChooseRoleBord/RoleGroup/Role0/Check")));
  EXPECT_EQ(Get<Text>(R("NoHave/Buy/Text"))->text, std::to_string(hero.coinPay));
  // The bar shows the level out of ten: a speedLevel of 7 fills 0.7 of it.
  EXPECT_FLOAT_EQ(Get<Image>(R("InFoBord/Info_03/File"))->fill(), hero.speedLevel / 10.0f);
  EXPECT_TRUE(Shown("CameraRoleTrans/Hero1"));
  EXPECT_FALSE(Shown("CameraRoleTrans/Hero0"));

  // One coin short must change nothing: the hero stays locked, the coins stay and no loading
  // starts. The exact price below must succeed and leave 0.
  vars().playerConfig.coin = hero.coinPay - 1;
  Tap(R("NoHave/Buy"));
  EXPECT_TRUE(vars().playerConfig.skinInfos[1].isLock);
  EXPECT_EQ(vars().playerConfig.coin, hero.coinPay - 1);
  EXPECT_FALSE(Loading());

  vars().playerConfig.coin = hero.coinPay;
  Tap(R("NoHave/Buy"));
  EXPECT_FALSE(vars().playerConfig.skinInfos[1].isLock);
  EXPECT_EQ(vars().playerConfig.coin, 0);
  EXPECT_EQ(vars().playerConfig.nowUseMarital, hero.spriteMaritalTexture);
  EXPECT_GE(RunUntilScene("GameScene"), 100);
}

TEST_F(MenuTest, AHeroIsUsedOnceForAWatchedVideoAndNotForAnEarlyClose) {
  OpenChoice();
  Tap(R("ChooseRoleBord/RoleGroup/Role2"));
  Tap(R("NoHave/Free"));
  ASSERT_TRUE(VideoOnScreen());
  WatchAdvert(/*early=*/true);
  EXPECT_FALSE(Loading());
  EXPECT_TRUE(Shown("Canvas/ChooseRolePanel"));

  Seconds(0.5f);  // the next advert loads
  Tap(R("NoHave/Free"));
  ASSERT_TRUE(VideoOnScreen());
  WatchAdvert();
  EXPECT_TRUE(Loading());
  EXPECT_EQ(vars().playerConfig.nowUseMarital, vars().playerConfig.skinInfos[2].spriteMaritalTexture);
  EXPECT_TRUE(vars().playerConfig.skinInfos[2].isLock);  // used, not owned
  EXPECT_GE(RunUntilScene("GameScene"), 1);
  // Two videos were opened but only one was watched to its end, so a count of 1 shows that the
  // early close is not recorded.
  EXPECT_EQ(analytics.Count("视频统计|视频事件触发|摘要：测试观看广告免费使用皮肤[2]"), 1u);
}

// With only hero 0 owned, pressing play brings an offer first: hero 1 for free roam and hero 2 for
// the siege. Accepting it and watching the video starts the game with the offered hero.
TEST_F(MenuTest, TheStrongerHeroOfferForAVideo) {
  struct Case {
    const char* mode;
    int offered;
  } cases[] = {{"Canvas/MainPanel/GtaBtn", 1}, {"Canvas/MainPanel/SiegeBtn", 2}};
  for (const Case& c : cases) {
    // The framework runs SetUp once per test, so it is called again here to start each case
    // afresh.
    SetUp();
    OpenMenu();
    Tap(c.mode);
    DismissInterstitial();
    Tap(R("PlayBtn"));
    ASSERT_TRUE(Shown(R("UserStrengthInGame"))) << c.mode;
    EXPECT_EQ(Get<HeroChoicePanel>("Canvas/ChooseRolePanel")->chosen(), c.offered);
    Tap(R("UserStrengthInGame/YesBtn"));
    WatchAdvert();
    EXPECT_TRUE(Loading()) << c.mode;
    EXPECT_EQ(vars().playerConfig.nowUseMarital, vars().playerConfig.skinInfos[static_cast<size_t>(c.offered)].spriteMaritalTexture);
    RunUntilScene("GameScene");
  }
  // With hero 1 owned, free roam starts at once with hero 0; close returns to the choice.
  SetUp();
  // Changed after SetUp and before the menu opens, so the choice panel meets hero 1 as already
  // owned.
  vars().playerConfig.skinInfos[1].isLock = false;
  OpenMenu();
  Tap("Canvas/MainPanel/GtaBtn");
  Tap(R("PlayBtn"));
  EXPECT_FALSE(Shown(R("UserStrengthInGame")));
  EXPECT_TRUE(Loading());
}

TEST_F(MenuTest, SettingsStopTheGameClockAndTheSwitchesFlip) {
  OpenMenu();
  Tap("Canvas/MainPanel/SetBtn");
  ASSERT_TRUE(Shown("Canvas/SettingPanel"));
  EXPECT_FLOAT_EQ(world.time().timeScale, 0);
  const double t = world.time().time;
  // Frames still run while the scale is 0, yet the game time must not move at all. The taps that
  // follow also have to work with the clock stopped.
  Seconds(1);
  EXPECT_DOUBLE_EQ(world.time().time, t);
  Tap("Canvas/SettingPanel/SoundBtn");
  // The mark means sound on, the reverse of isMute, so it disappears as isMute becomes true. The
  // shake mark follows isShaking directly.
  EXPECT_TRUE(vars().gameDefaultConfig.isMute);
  EXPECT_FALSE(Shown("Canvas/SettingPanel/SoundBtn/Check"));
  Tap("Canvas/SettingPanel/ShakeBtn");
  EXPECT_FALSE(vars().gameDefaultConfig.isShaking);
  EXPECT_FALSE(Shown("Canvas/SettingPanel/ShakeBtn/Check"));
  Tap("Canvas/SettingPanel/CloseBtn");
  EXPECT_FALSE(Shown("Canvas/SettingPanel"));
  EXPECT_FLOAT_EQ(world.time().timeScale, 1);
  Seconds(1);
  // Asks for a little less than the full second, which leaves room for how the time divides into
  // frames.
  EXPECT_GT(world.time().time, t + 0.9);
}

// The list opens on the highest unlocked level, held to the last entry: chosen is the smaller of
// max and 4, so 3 stays 3 while 6 and 20 become 4.
TEST_F(MenuTest, TheLevelListLocksBeyondTheHighestUnlockedLevel) {
  struct Case {
    int max;
    int chosen;
  } cases[] = {{0, 0}, {3, 3}, {4, 4}, {6, 4}, {20, 4}};  // a record of an older build may hold 6
  for (const Case& c : cases) {
    SetUp();
    vars().playerConfig.MissionMaxLevel = c.max;
    // None of the cases ends at 2, so a matching storyGameLV below proves that opening the list
    // has overwritten it.
    vars().storyGameLV = 2;
    OpenMenu();
    Tap("Canvas/MainPanel/MissionBtn");
    ASSERT_TRUE(Shown("Canvas/ChooseLevelPanel")) << c.max;
    auto* list = Get<LevelListPanel>("Canvas/ChooseLevelPanel");
    EXPECT_EQ(list->chosen(), c.chosen) << c.max;
    EXPECT_EQ(vars().storyGameLV, c.chosen) << c.max;
    // One entry per level the mission mode plays: the table's sixth and seventh would play the fifth again.
    const int levels = vars().PlayableMissionLevels();
    EXPECT_EQ(levels, 5);
    // Entries run from 0 to 4, so asking for index 5 gives null.
    EXPECT_EQ(list->LevelButton(levels), nullptr);
    EXPECT_EQ(At("Canvas/ChooseLevelPanel/Scroll View/Viewport/Content")->childCount(), static_cast<size_t>(levels));
    for (int i = 0; i < levels; ++i) {
      SceneObject* b = list->LevelButton(i);
      ASSERT_NE(b, nullptr);
      // Locks follow the stored progress: with max 3 only entry 4 is locked, with 0 entries 1 to 4
      // are, and with 4 or more none is.
      EXPECT_EQ(b->Find("LevelNode/LockLevel")->activeSelf(), i > c.max) << c.max << " " << i;
      EXPECT_EQ(b->Find("LevelNode/Level")->activeSelf(), i <= c.max) << "a locked slot shows only its lock";
      EXPECT_EQ(b->GetBehaviourInChildren<Button>(true)->interactable, i <= c.max) << c.max << " " << i;
      EXPECT_EQ(b->Find("LevelNode/IsChooseLevel")->activeSelf(), i == c.chosen) << c.max << " " << i;
    }
    EXPECT_EQ(Get<Text>("Canvas/ChooseLevelPanel/ScoreArea/LevelShow")->text,
              vars().missionLevelConfigs[static_cast<size_t>(c.chosen)].levelShow);
  }
  // A tap on a level node chooses it, and the last entry plays the endless level.
  SetUp();
  // Progress beyond the last entry leaves all five open, so both taps below land on unlocked
  // levels.
  vars().playerConfig.MissionMaxLevel = 6;
  OpenMenu();
  Tap("Canvas/MainPanel/MissionBtn");
  auto* list = Get<LevelListPanel>("Canvas/ChooseLevelPanel");
  TapAt(Middle(*list->LevelButton(2)->Find("LevelNode")));
  EXPECT_EQ(list->chosen(), 2);
  EXPECT_EQ(vars().storyGameLV, 2);
  EXPECT_EQ(Get<Text>("Canvas/ChooseLevelPanel/ScoreArea/RewardCount")->text,
            std::to_string(vars().missionLevelConfigs[2].rewardCount));
  TapAt(Middle(*list->LevelButton(4)->Find("LevelNode")));
  EXPECT_EQ(list->chosen(), 4);
  EXPECT_EQ(vars().storyGameLV, 4);
  // Leaving the list sets the game type to the mission and hands over to the hero choice; the game
  // does not start yet.
  Tap("Canvas/ChooseLevelPanel/GoBtn");
  EXPECT_FALSE(Shown("Canvas/ChooseLevelPanel"));
  EXPECT_TRUE(Shown("Canvas/ChooseRolePanel"));
  EXPECT_EQ(vars().gameType, GameType::MISSION_GAME);
}

}  // namespace
}  // namespace hc::test
