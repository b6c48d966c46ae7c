// The long paths, by the bot: ten minutes of free roam in the city for each hero kind, from the menu on.
// Each is the suite's longest test (ten minutes of game time; under the sanitisers a few minutes of wall
// time), so its time limit is the autoplay tests' own.
#include <gtest/gtest.h>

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
  log::SetConsole(false);
  RunSettings s;
  s.seed = 1;
  s.mode = "gta";
  s.heroKind = GetParam();
  s.seconds = 600;
  const RunReport r = PlayInFolderOfItsOwn(s);
  EXPECT_GE(r.highestCrime, 3) << r.ToText();
  EXPECT_GT(r.kills(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothHeroKinds, FreeRoamLong, ::testing::Values("hulk", "iron"));

}  // namespace
}  // namespace hc::test
