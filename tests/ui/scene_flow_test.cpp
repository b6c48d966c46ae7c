#include "platform/ui/canvas_group.h"
#include "ui/hero_choice_panel.h"
#include "ui/scene_loader.h"
#include "ui_scene_fixture.h"

namespace hc::test {
namespace {

TEST_F(UiSceneTest, SplashToMenuToFreeRoamWithTheBarFullBeforeActivation) {
  Open("LodingScene");
  EXPECT_TRUE(Shown("LodingCanvas/LodingPanel"));
  SceneLoader* loader = SceneLoader::Registered();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(Get<Text>("OrvelLoadScene/VersionText")->text, vars().gameDefaultConfig.version);
  Seconds(1.9f);
  EXPECT_FALSE(loader->loading());  // the splash waits two seconds
  for (int i = 0; i < 12 && !loader->loading(); ++i) world.Tick(kFrame);
  ASSERT_TRUE(loader->loading());
  EXPECT_EQ(loader->currentProgress(), 0);

  // The bar walks one percent a frame; the menu is not shown before it is full.
  std::vector<int> seen;
  while (world.activeSceneName() == "LodingScene" && seen.size() < 300) {
    world.Tick(kFrame);
    seen.push_back(loader->currentProgress());
    if (world.activeSceneName() == "LodingScene") {
      EXPECT_LE(loader->currentProgress(), 100);
    }
  }
  ASSERT_EQ(world.activeSceneName(), "ManueScene");
  // Never more than one percent in a frame, every percent shown, full on the frame the menu comes in.
  ASSERT_GE(seen.size(), 100u);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i] - seen[i - 1], 1) << i;
  EXPECT_LE(seen.front(), 1);
  EXPECT_EQ(seen.back(), 100);
  EXPECT_EQ(Get<Text>("OrvelLoadScene/SliderText")->text, "100%");
  EXPECT_FLOAT_EQ(Get<Slider>("OrvelLoadScene/Slider")->value, 1.0f);
  Frames(2);
  // The surviving loader lets go of the screen once the menu is in.
  EXPECT_EQ(SceneLoader::Registered(), loader);
  EXPECT_FLOAT_EQ(loader->object().GetBehaviour<CanvasGroup>()->alpha, 0);
  EXPECT_TRUE(Shown("Canvas/MainPanel"));
  // The first menu of the day opens the sign-in by itself; close it to reach the menu.
  ASSERT_TRUE(Shown("Canvas/SignPanel"));
  Tap("Canvas/SignPanel/CloseBtn");
  EXPECT_FALSE(Shown("Canvas/SignPanel"));

  // Free roam: the hero choice opens over the menu with hero 0 chosen.
  Tap("Canvas/MainPanel/GtaBtn");
  EXPECT_EQ(vars().gameType, GameType::GTA_GAME);
  EXPECT_TRUE(Shown("Canvas/ChooseRolePanel"));
  EXPECT_TRUE(Shown("Canvas/MainPanel"));
  EXPECT_EQ(Get<Text>("Canvas/ChooseRolePanel/ChooseRoleBord/RoleName")->text, vars().playerConfig.skinInfos[0].name);
  EXPECT_TRUE(Shown("Canvas/ChooseRolePanel/PlayBtn"));

  // Hero 1 is locked, so play offers it first; "no" starts with hero 0.
  Tap("Canvas/ChooseRolePanel/PlayBtn");
  EXPECT_TRUE(Shown("Canvas/ChooseRolePanel/UserStrengthInGame"));
  EXPECT_FALSE(Shown("Canvas/MainPanel/PlayerShow_RawImg"));
  EXPECT_EQ(Get<HeroChoicePanel>("Canvas/ChooseRolePanel")->chosen(), 1);
  Tap("Canvas/ChooseRolePanel/UserStrengthInGame/NoBtn");
  EXPECT_EQ(vars().playerConfig.nowUseMarital, vars().playerConfig.skinInfos[0].spriteMaritalTexture);
  EXPECT_GE(RunUntilScene("GameScene"), 100);
  Frames(2);
  EXPECT_TRUE(Shown("GameUI/Canvas/MainPanel"));
  EXPECT_EQ(vars().gameType, GameType::GTA_GAME);
}

}  // namespace
}  // namespace hc::test
