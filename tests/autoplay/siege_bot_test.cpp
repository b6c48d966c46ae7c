// The siege played by the bot from the menu's siege button to its end: the city besieged at the top crime level, the
// spawner keeping its largest force on the hero until the hero falls, one revival for a video, then home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "autoplay/autoplay_session.h"
#include "core/manager_vars.h"
#include "enemies/enemy_spawner.h"
#include "enemies/damageable.h"
#include "city/target_marker.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "support/bot_data_folder.h"
#include "ui/tutorial_course.h"

namespace hc::test {
namespace {

using autoplay::RunReport;
using autoplay::RunSettings;

int FightersAlive(World& world) {
  int n = 0;
  for (SceneObject* o : world.FindAllWithTag("Enemy")) {
    if (o->pendingDestroy() || !o->activeInHierarchy()) continue;
    const TargetMarker* tag = o->GetBehaviour<TargetMarker>();
    if (tag && tag->isNPC) continue;
    Damageable* body = o->GetBehaviourInChildren<Damageable>();
    if (body && body->GetHP() > 0) ++n;
  }
  return n;
}

// The force the spawner keeps alive at the top crime level.
int LargestForce(World& world) {
  EnemySpawner* spawner = world.FindObjectOfType<EnemySpawner>();
  if (!spawner || spawner->enemysInfo.bornEnemyInfo.size() < 5) return 0;
  int n = 0;
  for (const SpawnKindEntry& e : spawner->enemysInfo.bornEnemyInfo[4].bornE)
    n += e.enemyTypeIndex;
  return n;
}

constexpr int kFrailHeroHP = 100;
// The longest the force may stay short of its full number: the fallen come back in the spawner's rounds
// while the hero keeps bringing more down.
constexpr int kRefillSeconds = 15;

class SiegeByTheBot : public ::testing::TestWithParam<const char*> {};

TEST_P(SiegeByTheBot, TheLargestForceHoldsUntilTheHeroFallsThenOneRevivalThenHome) {
  log::SetConsole(false);
  BotDataFolder folder;
  RunSettings s;
  s.seed = 7;
  s.mode = "siege";
  s.heroKind = GetParam();
  // Only real falls count (the panel a reloaded scene flashes is none), and the hero wins rounds between
  // them: time enough for two.
  s.seconds = 360;
  s.frameSeconds = 1.0f / 30;
  autoplay::PrepareGame(s);
  // A frail hero, so the siege comes to its end in a few minutes of game time rather than many.
  ManagerVars::GetManagerVars().playerConfig.defcultHP = kFrailHeroHP;
  // A player who has been through the tutorial: the frail hero under the full force would fall during it.
  if (auto store = folder.OpenSettings()) EXPECT_TRUE(store->SetString(TutorialCourse::kDoneKey, "1"));

  const std::string kOver = "GameUI/Canvas/GameOverPanel";
  int force = 0, most = 0, samples = 0, overs = 0, belowTop = 0, shortSince = 0, longestShort = 0;
  std::string counts;  // fighters alive, second by second
  double siegeSince = -1, nextSample = 0;
  bool wasOver = false, home = false;
  RunReport r;
  {
    World world(WorldOptions{s.seed});
    folder.UseSettings(world);
    autoplay::AutoplaySession run(world, s);
    ASSERT_TRUE(run.Start());
    autoplay::ScreenView view(world);
    while (!run.done()) {
      run.Frame();
      const std::string& scene = world.activeSceneName();
      if (scene == "ManueScene" && overs > 0) {
        home = true;
        break;
      }
      // The siege button leads through the hero choice into the besieged city.
      if (scene != "GameScene") continue;
      const double now = world.time().time;
      if (siegeSince < 0) siegeSince = now;
      const bool over = view.Shown(kOver);
      if (over && !wasOver) ++overs;
      wasOver = over;
      // The spawner brings its force in over the first seconds; from then on, while the hero stands, the
      // force stays at the top level with the fallen replaced.
      if (over || now - siegeSince < 20 || now < nextSample) continue;
      nextSample = now + 1;
      force = LargestForce(world);
      const int alive = FightersAlive(world);
      // Fighters the hero brings down are replaced within the spawner's round.
      shortSince = alive < force ? shortSince + 1 : 0;
      longestShort = std::max(longestShort, shortSince);
      counts += std::to_string(alive) + " ";
      most = std::max(most, alive);
      ++samples;
      belowTop += ManagerVars::GetManagerVars().playerConfig.PlayerCrimeLv != 5;
    }
    r = run.Finish();
    world.DestroySceneObjects();
  }

  ASSERT_NE(std::find(r.scenes.begin(), r.scenes.end(), "GameScene"), r.scenes.end()) << r.ToText();
  // The hero fell twice: once revived for a video, then the bot went home.
  EXPECT_GE(overs, 1);
  EXPECT_EQ(r.deaths, 2) << r.ToText();
  EXPECT_EQ(r.revives, 1);
  EXPECT_TRUE(home);
  ASSERT_GT(samples, 5) << "the hero fell before the siege had gathered";
  EXPECT_EQ(belowTop, 0);
  EXPECT_GE(force, 10);  // seven soldiers and three armoured cars at least
  EXPECT_GE(most, force) << r.ToText();
  EXPECT_LE(longestShort, kRefillSeconds) << "fighters alive, second by second: " << counts;
  EXPECT_GT(r.kills(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothHeroKinds, SiegeByTheBot, ::testing::Values("hulk", "iron"));

}  // namespace
}  // namespace hc::test
