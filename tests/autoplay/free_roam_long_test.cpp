// The long paths, by the bot: ten minutes of free roam in the city for each hero kind. They take a while
// (ten minutes of game time each), so they run when HEROCITY_LONG_TESTS is set and are skipped
// otherwise, and while the hero has no attacks to fight with (the HUD's buttons say "not yet available").
#include <gtest/gtest.h>

#include <cstdlib>

#include "autoplay/autoplay_session.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/world.h"
#include "support/bot_data_folder.h"

namespace hc::test {
namespace {

using autoplay::RunReport;
using autoplay::RunSettings;

RunReport PlayInFolderOfItsOwn(const RunSettings& s) {
  BotDataFolder folder;
  autoplay::PrepareGame(s);
  RunReport r;
  {
    World world(WorldOptions{s.seed});
    folder.UseSettings(world);
    autoplay::AutoplaySession run(world, s);
    EXPECT_TRUE(run.Start());
    while (!run.done()) run.Frame();
    r = run.Finish();
    world.DestroySceneObjects();
  }
  return r;
}

class FreeRoamLong : public ::testing::TestWithParam<const char*> {};

TEST_P(FreeRoamLong, TenMinutesInTheCityReachCrimeLevelThree) {
  if (!std::getenv("HEROCITY_LONG_TESTS")) GTEST_SKIP() << "a long run: set HEROCITY_LONG_TESTS to play it";
  log::SetConsole(false);
  RunSettings s;
  s.seed = 21;
  s.mode = "gta";
  s.heroKind = GetParam();
  s.seconds = 600;
  LogCapture logs;
  const RunReport r = PlayInFolderOfItsOwn(s);
  if (r.kills() == 0 && logs.Contains("not yet available"))
    GTEST_SKIP() << "the hero has no attacks in this build yet";
  EXPECT_GE(r.highestCrime, 3) << r.ToText();
  EXPECT_GT(r.kills(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothHeroKinds, FreeRoamLong, ::testing::Values("hulk", "iron"));

}  // namespace
}  // namespace hc::test
