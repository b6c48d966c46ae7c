// The story missions of free roam in the real game scene: the first story level's tasks (reach the
// plaza's mark, then clear the group there) complete in order, the level ends once, and a level that is
// failed or left undone changes no progress.
#include <gtest/gtest.h>

#include "modes/story_mission_ctrl.h"
#include "modes_fixture.h"

namespace hc::test {
namespace {

TEST(StoryMissions, TheTasksOfAStoryLevelCompleteInOrderAndTheLevelEndsOnce) {
  ModeGame g(GameType::GTA_GAME, 0);
  ASSERT_TRUE(g.loaded);
  auto* story = g.On<StoryMissionCtrl>("Missions", "");
  auto* group = g.On<EnemySquad>("Missions", "Mession_02Enemy/Road");
  SceneObject* marker = g.Node("Missions", "Mession_01MovePos");
  ASSERT_TRUE(story && group && marker);
  g.s.Step(0.3f);
  EXPECT_FALSE(story->missionStart) << "prepared half a second in";
  g.s.Step(0.3f);
  ASSERT_TRUE(story->missionStart);
  ASSERT_EQ(g.board->texts.size(), 1u);
  EXPECT_EQ(g.board->texts[0], "前往中央广场的标记\n消灭广场上的敌人\n");
  EXPECT_TRUE(marker->activeInHierarchy());
  EXPECT_EQ(marker->position(), Vec3(30, 0, 30));
  EXPECT_EQ(group->bornEnemyConfig[0].enemyCount, 4);
  const MissionSystem& level = g.s.vars().missionSystem[0];

  // The first task is the journey: it waits for the hero, also in a level of two tasks; the mark counts
  // from under 20 units.
  g.s.Step(1);
  EXPECT_EQ(level.missionComplete, 0);
  SceneObject* hero = g.s.Hero();
  ASSERT_NE(hero, nullptr);
  hero->SetPosition(marker->position() + Vec3(20.0f, 0, 0));
  g.s.Frame();
  g.s.Frame();
  EXPECT_EQ(level.missionComplete, 0) << "20 units away is not there";
  hero->SetPosition(marker->position() + Vec3(19.9f, 0, 0));
  g.s.Frame();
  g.s.Frame();
  EXPECT_EQ(level.missionComplete, 1);
  EXPECT_FALSE(marker->activeSelf()) << "the mark goes once reached";

  ASSERT_TRUE(g.s.StepUntil([&] { return g.s.gm().isMissionStarted; }, 5)) << "the group spawns its wave";
  EXPECT_EQ(group->enemyList.size(), 4u);
  g.s.Step(1);
  EXPECT_EQ(level.missionComplete, 1) << "the enemies still stand";
  g.KillAll(*group);
  ASSERT_TRUE(g.s.StepUntil([&] { return level.missionComplete == 2; }, 2));
  EXPECT_EQ(g.board->Count("Finish\n前往中央广场的标记\n消灭广场上的敌人\n"), 1);
  EXPECT_EQ(g.s.vars().storyGameLV, 1) << "the story moves on to its next level";
  g.s.Step(1.8f);
  EXPECT_FALSE(g.MissionPanelUp());
  g.s.Step(0.4f);
  EXPECT_TRUE(g.MissionPanelUp()) << "the mission-complete panel 2 s after the last task";
  g.s.Step(3);
  EXPECT_EQ(g.board->CountStarting("Finish\n"), 1) << "the end is told once";
  EXPECT_EQ(g.s.vars().storyGameLV, 1);
}

// Cars to destroy are done with once wrecked, whether or not their wrecks have left the scene yet.
TEST(StoryMissions, WreckedCarsOfAKillTaskCountAsDestroyed) {
  ModeGame g(GameType::GTA_GAME, 0);
  ASSERT_TRUE(g.loaded);
  g.s.vars().missionCode[1].code_Paramer = "0~0~0~2";
  auto* group = g.On<EnemySquad>("Missions", "Mession_02Enemy/Road");
  g.s.Step(1);
  g.s.Hero()->SetPosition(g.Node("Missions", "Mession_01MovePos")->position());
  ASSERT_TRUE(g.s.StepUntil([&] { return g.s.gm().isMissionStarted; }, 5));
  ASSERT_EQ(group->enemyList.size(), 2u);
  const MissionSystem& level = g.s.vars().missionSystem[0];
  g.s.Step(1);
  EXPECT_EQ(level.missionComplete, 1);
  g.KillAll(*group);
  ASSERT_TRUE(g.s.StepUntil([&] { return level.missionComplete == 2; }, 1));
}

// The hero falls before the level is done, then the player goes home: the story stays where it was, and so
// does the unlocked level.
TEST(StoryMissions, AFailedLevelLeavesTheProgressAsItWas) {
  ModeGame g(GameType::GTA_GAME, 2);
  ASSERT_TRUE(g.loaded);
  const int unlocked = g.s.vars().playerConfig.MissionMaxLevel;
  g.s.Step(1);
  auto* story = g.On<StoryMissionCtrl>("Missions", "");
  ASSERT_TRUE(story->missionStart);
  g.s.gm().HPChange(100000);
  g.s.Step(3);
  EXPECT_EQ(g.s.vars().storyGameLV, 2);
  EXPECT_EQ(g.s.vars().missionSystem[2].missionComplete, 0);
  EXPECT_EQ(g.s.vars().playerConfig.MissionMaxLevel, unlocked);
  EXPECT_EQ(g.board->CountStarting("Finish\n"), 0);
  // Left for the menu with the level undone: the saved record has nothing new either (the menu's level
  // list then chooses the level by what is unlocked).
  ASSERT_TRUE(g.s.world().Service<SceneManager>().LoadScene("ManueScene"));
  g.s.Step(0.5f);
  EXPECT_EQ(g.s.vars().playerConfig.MissionMaxLevel, unlocked);
  g.s.vars().playerConfig.MissionMaxLevel = -1;
  g.s.gm().GetAchive();
  EXPECT_EQ(g.s.vars().playerConfig.MissionMaxLevel, unlocked);
}

// A task whose parameter cannot be read stops the level with a line that names it, instead of silently.
TEST(StoryMissions, ABrokenTaskParameterIsReportedAndTheLevelDoesNotStart) {
  ModeGame g(GameType::GTA_GAME, 0);
  ASSERT_TRUE(g.loaded);
  g.s.vars().missionCode[1].code_Paramer = "4~x";
  g.s.Step(1);
  auto* story = g.On<StoryMissionCtrl>("Missions", "");
  EXPECT_FALSE(story->missionStart);
  EXPECT_TRUE(g.s.logs().Contains(LogLevel::Error, "Manager.json: messionCode[1].code_Paramer \"4~x\""));
  EXPECT_TRUE(g.board->texts.empty());
}

}  // namespace
}  // namespace hc::test
