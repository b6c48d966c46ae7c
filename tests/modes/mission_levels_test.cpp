// The five scripted mission levels of MISSION_GAME in the real game scene: a scripted hero finishes each
// one, the next level is unlocked in the save record, and only the chosen level's script plays.
#include <gtest/gtest.h>

#include "enemies/mech_ctrl.h"
#include "modes/stick_tutorial_level.h"
#include "modes/clear_group_level.h"
#include "modes/guarded_group_level.h"
#include "modes/mech_fight_level.h"
#include "modes/endless_group_level.h"
#include "modes/story_mission_ctrl.h"
#include "modes_fixture.h"
#include "ui/mission_complete_panel.h"
#include "ui/targeting_overlay.h"

namespace hc::test {
namespace {

// Plays mission levels in simulated time and acts for the hero by holding the stick, moving it to
// a spot or sending damage. ModeGame sets the mode and level before the scene loads; the tests
// then read the script's state, the texts on the board and storyGameLV. Tests of a finished level
// check the save record first and ExpectPanelOnce after it, which hides the panel. Scripts lists
// the level scripts in level order, so an index in the vector is the level number; an entry is
// null when its object or behaviour is not found.
std::vector<MissionLevelSteps*> Scripts(ModeGame& g) {
  return {g.On<StickTutorialLevel>("FreeModeConfig", "FreeModeGameMession_01"),
          g.On<ClearGroupLevel>("FreeModeConfig", "FreeModeGameMession_02"),
          g.On<GuardedGroupLevel>("FreeModeConfig", "FreeModeGameMession_03"),
          g.On<MechFightLevel>("FreeModeConfig", "FreeModeGameMession_04"),
          g.On<EndlessGroupLevel>("FreeModeConfig", "FreeModeGameMession_05")};
}

// Which scripts play: exactly the chosen one in the mission mode; the story missions stay off.
void ExpectOnlyScriptRunning(ModeGame& g, int running) {
  auto scripts = Scripts(g);
  for (size_t i = 0; i < scripts.size(); ++i) {
    // A failed ASSERT leaves only this helper, not the test that called it; here it keeps a null
    // script from being dereferenced on the next line.
    ASSERT_NE(scripts[i], nullptr) << "level script " << i;
    EXPECT_EQ(scripts[i]->Running(), static_cast<int>(i) == running) << "level script " << i;
  }
  // An empty path makes Node return the root itself, and it finds roots that are switched off, so
  // the check below can tell "off" from "not there".
  SceneObject* story = g.Node("Missions", "");
  ASSERT_NE(story, nullptr);
  EXPECT_FALSE(story->activeSelf()) << "the story missions stay off in the mission mode";
}

// The record that is saved holds the unlocked level: written, forgotten and read back.
void ExpectSavedMaxLevel(ModeGame& g, int expected) {
  g.s.gm().SetAchive();
  // Overwriting the value in memory with -1, which is no level, makes the check depend on what
  // GetAchive reads back; without it the old value would pass even if nothing had been saved.
  g.s.vars().playerConfig.MissionMaxLevel = -1;
  g.s.gm().GetAchive();
  EXPECT_EQ(g.s.vars().playerConfig.MissionMaxLevel, expected);
}

// The panel is up once: hidden (as its Next button does), it does not come back while the level's test
// keeps running.
void ExpectPanelOnce(ModeGame& g) {
  // The caller must have waited for the end of the level already: the panel is expected at once,
  // with no further stepping.
  ASSERT_TRUE(g.MissionPanelUp());
  g.Node("GameUI", "Canvas/MessionPanel")->SetActive(false);
  g.s.Step(1);
  EXPECT_FALSE(g.MissionPanelUp());
}

TEST(MissionLevels, LevelZeroIsTheStickUpThenDownThenTheGoalAndUnlocksLevelOne) {
  ModeGame g(GameType::MISSION_GAME, 0);
  ASSERT_TRUE(g.loaded);
  g.s.Step(0.1f);
  ExpectOnlyScriptRunning(g, 0);
  auto* level = g.On<StickTutorialLevel>("FreeModeConfig", "FreeModeGameMession_01");
  g.s.Step(2.1f);
  EXPECT_EQ(g.board->Count("向上推动摇杆，让英雄前进"), 1);
  // Down does nothing for the first step.
  g.s.HoldStick({0, -1});
  g.s.Step(1);
  EXPECT_EQ(level->missionIndex, 0);
  // The time counted for the first step must be exactly 0: pushing the wrong way adds nothing,
  // rather than merely too little to finish the step.
  EXPECT_FLOAT_EQ(level->_flyTime_01, 0);
  g.s.ReleaseStick();
  g.s.HoldStick({0, 1});
  // Only the start of the text is compared, and it must match what the game sends letter for
  // letter.
  ASSERT_TRUE(g.s.StepUntil([&] { return g.board->CountStarting("Finsh  向上") == 1; }, 2));
  g.s.ReleaseStick();
  EXPECT_EQ(level->missionIndex, 0) << "a wait of 4 s follows the first step";
  // The 4 s wait plus half a second of slack; the index moves on only when the wait is over, not
  // when the "Finsh" text appears.
  ASSERT_TRUE(g.s.StepUntil([&] { return level->missionIndex == 1; }, 4.5f));
  EXPECT_EQ(g.board->Count("向下推动摇杆，让英雄后退"), 1);
  g.s.HoldStick({0, -1});
  ASSERT_TRUE(g.s.StepUntil([&] { return g.board->CountStarting("Finsh  向下") == 1; }, 2));
  g.s.ReleaseStick();
  ASSERT_TRUE(g.s.StepUntil([&] { return level->missionIndex == 2; }, 8.5f));
  EXPECT_EQ(g.board->Count("前往标记的地点"), 1);
  SceneObject* goal = g.Node("FreeModeConfig", "FreeModeGameMession_01/Goal");
  auto* overlay = g.s.world().FindObjectOfType<TargetingOverlay>(true);
  ASSERT_TRUE(goal && overlay);
  EXPECT_EQ(overlay->tartgetPos.get(), goal) << "the overlay points the way";
  // Standing still for 3.5 s shows that time alone does not end this step.
  g.s.Step(3.5f);
  EXPECT_FALSE(level->LevelDone()) << "not before the hero is at the goal";
  // One unit beside the goal, so being near it has to be enough; the exact spot is not required.
  g.s.Hero()->SetPosition(goal->position() + Vec3(1, 1.1f, 0));
  ASSERT_TRUE(g.s.StepUntil([&] { return level->LevelDone(); }, 1));
  EXPECT_EQ(g.board->CountStarting("Finsh  前往标记的地点"), 1);
  EXPECT_EQ(g.s.vars().storyGameLV, 1);
  ExpectSavedMaxLevel(g, 1);
  ExpectPanelOnce(g);
  EXPECT_EQ(g.board->CountStarting("Finsh  前往标记的地点"), 1) << "the end is told once";
}

TEST(MissionLevels, LevelOneIsClearingTheGroupAndUnlocksLevelTwo) {
  ModeGame g(GameType::MISSION_GAME, 1);
  ASSERT_TRUE(g.loaded);
  g.s.Step(0.1f);
  ExpectOnlyScriptRunning(g, 1);
  // The scene's object names count from 01 while levels count from 0, so level 1 is the object
  // ending in 02.
  auto* level = g.On<ClearGroupLevel>("FreeModeConfig", "FreeModeGameMession_02");
  auto* group = g.On<EnemySquad>("FreeModeConfig", "FreeModeGameMession_02/Squad/Mession_02Enemy/Road");
  ASSERT_TRUE(level && group);
  g.s.Step(2.1f);
  EXPECT_EQ(g.board->Count("消灭广场上的敌人"), 1);
  // The list of enemies is read only once this flag is up; before that the group may not have
  // spawned yet.
  ASSERT_TRUE(g.s.StepUntil([&] { return g.s.gm().isMissionStarted; }, 3));
  EXPECT_EQ(group->enemyList.size(), 4u);
  g.s.Step(3);
  EXPECT_FALSE(level->LevelDone()) << "the enemies still stand";
  // KillAll deals 100000 to each member, and passes the hit down to the children of a member that
  // does not take it itself.
  g.KillAll(*group);
  ASSERT_TRUE(g.s.StepUntil([&] { return level->LevelDone(); }, 2));
  EXPECT_EQ(g.s.vars().storyGameLV, 2);
  ExpectSavedMaxLevel(g, 2);
  ExpectPanelOnce(g);
}

TEST(MissionLevels, LevelTwoIsBringingTheGuardedGroupDownToOneAndUnlocksLevelThree) {
  ModeGame g(GameType::MISSION_GAME, 2);
  ASSERT_TRUE(g.loaded);
  g.s.Step(0.1f);
  ExpectOnlyScriptRunning(g, 2);
  auto* level = g.On<GuardedGroupLevel>("FreeModeConfig", "FreeModeGameMession_03");
  SceneObject* guards = g.Node("FreeModeConfig", "FreeModeGameMession_03/Guards");
  ASSERT_TRUE(level && guards);
  // The guards are off until the level's introduction is over; about 2.2 s into the scene they
  // must be on.
  EXPECT_FALSE(guards->activeSelf());
  g.s.Step(2.1f);
  EXPECT_TRUE(guards->activeInHierarchy());
  auto* overlay = g.s.world().FindObjectOfType<TargetingOverlay>(true);
  SceneObject* flag = guards->Find("Flag");
  EXPECT_EQ(overlay->tartgetPos.get(), flag);
  g.s.Step(4);
  EXPECT_FALSE(level->LevelDone());
  // The hero at the flag: the overlay has shown the way and lets go.
  g.s.Hero()->SetPosition(flag->position() + Vec3(1, 1.1f, 0));
  g.s.Step(0.2f);
  EXPECT_EQ(overlay->tartgetPos.get(), nullptr);
  // The loop walks a copy of the children, so a guard that is removed when hit cannot upset it.
  // The flag is spared, and it is the one child left when childCount comes down to 1.
  for (SceneObject* c : std::vector<SceneObject*>(guards->children()))
    if (c != flag) g.s.world().SendMessage(*c, kBeAttack, 100000);
  ASSERT_TRUE(g.s.StepUntil([&] { return guards->childCount() == 1; }, 20)) << "the fallen guards are removed";
  // Not done after 1.5 s, but done within 1 s more: together the two checks place the end between
  // 1.5 and 2.5 s after the count reached one.
  g.s.Step(1.5f);
  EXPECT_FALSE(level->LevelDone()) << "the level ends 2 s after the group is down to one";
  ASSERT_TRUE(g.s.StepUntil([&] { return level->LevelDone(); }, 1));
  EXPECT_EQ(g.s.vars().storyGameLV, 3);
  ExpectSavedMaxLevel(g, 3);
  ExpectPanelOnce(g);
}

TEST(MissionLevels, LevelThreeIsDefeatingTheMechAndUnlocksLevelFour) {
  ModeGame g(GameType::MISSION_GAME, 3);
  ASSERT_TRUE(g.loaded);
  // Both objects are fetched before the level starts; Node finds them whether or not they are
  // switched on.
  SceneObject* mech = g.Node("FreeModeConfig", "FreeModeGameMession_04/MissionMech");
  SceneObject* wreck = g.Node("FreeModeConfig", "FreeModeGameMession_04/MechWreck");
  ASSERT_TRUE(mech && wreck);
  auto* hp = mech->GetBehaviour<MechCtrl>();
  ASSERT_NE(hp, nullptr);
  g.s.Step(0.1f);
  ExpectOnlyScriptRunning(g, 3);
  auto* level = g.On<MechFightLevel>("FreeModeConfig", "FreeModeGameMession_04");
  g.s.Step(2.1f);
  EXPECT_TRUE(mech->activeInHierarchy());
  EXPECT_EQ(g.board->Count("击败机甲"), 1);
  EXPECT_EQ(g.s.world().FindObjectOfType<TargetingOverlay>(true)->tartgetPos.get(), mech);
  g.s.Step(6);
  EXPECT_FALSE(level->LevelDone()) << "the mech still fights";
  // The blow equals the HP the mech has at this moment, so it is the exact amount that must bring
  // it down, with no excess to hide an off-by-one.
  g.s.world().SendMessage(*mech, kBeAttack, hp->HP);
  g.s.Step(4.5f);
  EXPECT_FALSE(level->LevelDone()) << "the level ends 5 s after the mech falls";
  // With the 4.5 s already stepped, the end must fall between 4.5 and 5.5 s after the blow.
  ASSERT_TRUE(g.s.StepUntil([&] { return level->LevelDone(); }, 1));
  EXPECT_FALSE(mech->activeSelf());
  EXPECT_TRUE(wreck->activeInHierarchy());
  EXPECT_EQ(g.s.vars().storyGameLV, 4);
  ExpectSavedMaxLevel(g, 4);
  ExpectPanelOnce(g);
}

TEST(MissionLevels, TheEndlessLevelThinsOutOverTheRunAndEachClearUnlocksOneEntryMore) {
  // The seventh play of the run: 5 - (6 mod 4) = 3 soldiers in the first entry, 2 in the third.
  ModeGame g(GameType::MISSION_GAME, 4, 6);
  ASSERT_TRUE(g.loaded);
  // Set by hand so that the 4 expected at the end can only come from this clear, whatever the
  // record held before.
  g.s.vars().playerConfig.MissionMaxLevel = 3;
  g.s.Step(0.1f);
  ExpectOnlyScriptRunning(g, 4);
  // The third argument of ModeGame arrives here as the number of plays already made, counted from
  // 0, so 6 stands for the seventh play.
  EXPECT_EQ(g.s.gm().lv, 6);
  auto* level = g.On<EndlessGroupLevel>("FreeModeConfig", "FreeModeGameMession_05");
  auto* group = g.On<EnemySquad>("FreeModeConfig", "FreeModeGameMession_05/Squad/Mession_02Enemy/Road");
  ASSERT_TRUE(level && group);
  g.s.Step(2.1f);
  EXPECT_EQ(g.board->Count("Destory Enemy"), 1);
  EXPECT_EQ(group->bornEnemyConfig[0].enemyCount, 3);
  EXPECT_EQ(group->bornEnemyConfig[2].enemyCount, 2);
  ASSERT_TRUE(g.s.StepUntil([&] { return g.s.gm().isMissionStarted; }, 3));
  // The 3 of the first entry and the 2 of the third make up the whole group.
  EXPECT_EQ(group->enemyList.size(), 5u);
  g.KillAll(*group);
  ASSERT_TRUE(g.s.StepUntil([&] { return level->LevelDone(); }, 4));
  g.s.Step(1);
  // Unlike the earlier levels, finishing this one leaves storyGameLV where it was instead of
  // raising it by one.
  EXPECT_EQ(g.s.vars().storyGameLV, 4) << "the next play is the endless level again";
  ExpectSavedMaxLevel(g, 4);
  ExpectPanelOnce(g);
}

// The hero falls with the group still standing: game over, and neither the chosen level nor the unlocked
// one moves.
TEST(MissionLevels, AFailedLevelUnlocksNothing) {
  ModeGame g(GameType::MISSION_GAME, 1);
  ASSERT_TRUE(g.loaded);
  // Taken before the fall, so the test holds for whatever level the record had unlocked at the
  // start.
  const int unlocked = g.s.vars().playerConfig.MissionMaxLevel;
  g.s.Step(3);
  // A positive amount is damage here, and this one is meant to be far more than the hero can have.
  g.s.gm().HPChange(100000);
  g.s.Step(3);
  EXPECT_TRUE(g.Node("GameUI", "Canvas/GameOverPanel")->activeInHierarchy());
  EXPECT_FALSE(g.MissionPanelUp());
  EXPECT_EQ(g.s.vars().storyGameLV, 1);
  ExpectSavedMaxLevel(g, unlocked);
}

// The mission-complete panel's Next pays the reward and plays the next level: the game scene comes again
// with the script of the level the finished one chose.
TEST(MissionLevels, NextOnTheMissionPanelPlaysTheNextLevel) {
  ModeGame g(GameType::MISSION_GAME, 1);
  ASSERT_TRUE(g.loaded);
  auto* group = g.On<EnemySquad>("FreeModeConfig", "FreeModeGameMession_02/Squad/Mession_02Enemy/Road");
  g.s.Step(2.1f);
  ASSERT_TRUE(g.s.StepUntil([&] { return g.s.gm().isMissionStarted; }, 3));
  g.KillAll(*group);
  ASSERT_TRUE(g.s.StepUntil([&] { return g.MissionPanelUp(); }, 5));
  // Read after the level has ended and before Next is pressed, so the rise checked below is the
  // reward that Next pays.
  const int coins = g.s.vars().playerConfig.coin;
  g.Node("GameUI", "Canvas/MessionPanel")->GetBehaviour<MissionCompletePanel>()->OnNextBtnDown();
  ASSERT_TRUE(g.s.StepUntil([&] {
    // Looked up afresh on each try, because loading the scene again replaces its objects; the
    // result can be null in between, and the old group pointer must not be used after this.
    auto* next = g.On<GuardedGroupLevel>("FreeModeConfig", "FreeModeGameMession_03");
    return next && next->Running();
  }, 20)) << "the game scene again, playing level 2";
  EXPECT_GT(g.s.vars().playerConfig.coin, coins);
  // The run began at 0, and going on to the next level counts one play.
  EXPECT_EQ(g.s.gm().lv, 1);
  ExpectOnlyScriptRunning(g, 2);
  EXPECT_FALSE(g.MissionPanelUp());
}

// Outside the mission mode the levels' content is off and no level script plays, whatever level was chosen.
TEST(MissionLevels, NoLevelScriptPlaysOutsideTheMissionMode) {
  for (GameType mode : {GameType::GTA_GAME, GameType::SIEGE_GAME}) {
    ModeGame g(mode, 0);
    ASSERT_TRUE(g.loaded);
    // Three seconds is past the moment, about 2.2 s in, when the first level's text is on the
    // board in the mission mode.
    g.s.Step(3);
    SceneObject* content = g.Node("FreeModeConfig", "");
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->activeSelf()) << NameOf(mode);
    // A script that is not found counts as not playing, so this check, unlike
    // ExpectOnlyScriptRunning, accepts null.
    for (MissionLevelSteps* script : Scripts(g)) EXPECT_FALSE(script && script->Running()) << NameOf(mode);
    EXPECT_EQ(g.board->Count("向上推动摇杆，让英雄前进"), 0) << NameOf(mode);
    EXPECT_TRUE(g.Node("Missions", "")->activeSelf()) << "the story missions play in " << NameOf(mode);
  }
}

}  // namespace
}  // namespace hc::test
