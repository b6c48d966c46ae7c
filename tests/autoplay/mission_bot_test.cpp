// The mission levels played by the bot from the menu: each level's objective followed as the mission board
// and the marker tell it, the mission-complete panel's Next pressed, and the next level unlocked in the
// record the game saved.
#include <gtest/gtest.h>

#include <algorithm>

#include "autoplay/autoplay_session.h"
#include "core/manager_vars.h"
#include "core/save_record.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/world.h"
#include "support/bot_data_folder.h"
#include "ui/tutorial_course.h"

namespace hc::test {
namespace {

using autoplay::RunReport;
using autoplay::RunSettings;

struct MissionRun {
  RunReport report;
  bool nextLevelLoaded = false;
  int savedMaxLevel = -1;
  int chosenAfter = -1;  // the level chosen once the next one loaded (from 0)
};

MissionRun PlayMission(int level, const char* heroKind, float seconds) {
  BotDataFolder folder;
  RunSettings s;
  s.seed = 11;
  s.mode = "mission";
  s.level = level;
  s.heroKind = heroKind;
  s.seconds = seconds;
  s.frameSeconds = 1.0f / 30;
  autoplay::PrepareGame(s);
  MissionRun m;
  // A player who has come this far: the levels before this one are open in the record.
  if (auto store = folder.OpenSettings()) {
    ManagerVars before = ManagerVars::GetManagerVars();
    before.playerConfig.MissionMaxLevel = level - 1;
    EXPECT_TRUE(store->SetString(kArchiveKey, WriteSaveRecord(before)));
    // Past the first level, past the tutorial too; the first level is a new player's first game.
    if (level > 1) EXPECT_TRUE(store->SetString(TutorialCourse::kDoneKey, "1"));
  }
  {
    World world(WorldOptions{s.seed});
    folder.UseSettings(world);
    autoplay::AutoplaySession run(world, s);
    EXPECT_TRUE(run.Start());
    autoplay::ScreenView view(world);
    while (!run.done()) {
      run.Frame();
      // Next on the complete panel takes it away and plays the next level.
      if (run.report().missionsCompleted >= 1 && !view.Shown("GameUI/Canvas/MessionPanel") &&
          world.activeSceneName() == "GameScene") {
        m.nextLevelLoaded = true;
        m.chosenAfter = ManagerVars::GetManagerVars().storyGameLV;
        break;
      }
    }
    m.report = run.Finish();
    world.DestroySceneObjects();
  }
  // The record as the game left it in the player's store.
  if (auto store = folder.OpenSettings())
    if (std::optional<std::string> text = store->Find(kArchiveKey)) {
      ManagerVars read = ManagerVars::GetManagerVars();
      read.playerConfig.MissionMaxLevel = -1;
      if (ReadSaveRecord(*text, read)) m.savedMaxLevel = read.playerConfig.MissionMaxLevel;
    }
  return m;
}

struct Level {
  int level;           // as the level list numbers it, from 1
  const char* heroKind;
  float seconds;       // game time allowed, menus included
};

class MissionByTheBot : public ::testing::TestWithParam<Level> {};

TEST_P(MissionByTheBot, IsCompletedAndUnlocksTheNextLevel) {
  log::SetConsole(false);
  const Level l = GetParam();
  const MissionRun m = PlayMission(l.level, l.heroKind, l.seconds);
  EXPECT_EQ(m.report.missionsCompleted, 1) << m.report.ToText();
  ASSERT_TRUE(m.nextLevelLoaded) << m.report.ToText();
  // The next level is the one that plays now; the endless last level plays again.
  EXPECT_EQ(m.chosenAfter, std::min(l.level, 4));
  // Level N opens entry N of the list (from 0); the endless last level opens one more, up to the list's end.
  const int entries = ManagerVars::GetManagerVars().PlayableMissionLevels();
  const int unlocked = std::min(entries - 1, l.level);
  EXPECT_EQ(m.savedMaxLevel, unlocked) << m.report.ToText();
}

INSTANTIATE_TEST_SUITE_P(LevelsOneToFive, MissionByTheBot,
                         ::testing::Values(Level{1, "hulk", 90}, Level{2, "iron", 120}, Level{3, "iron", 150},
                                           Level{4, "hulk", 150}, Level{4, "iron", 150},
                                           Level{5, "iron", 150}));

}  // namespace
}  // namespace hc::test
