// Long play keeps one size. The bot plays twenty minutes of siege with a hero who never falls, then a
// frail hero through game after game (falls, a revival, home, the next game; the siege's rounds loading the
// city again in between), and the heap's bytes in use, the live objects, the pooled clones and the running
// sequences are compared at the same point of play: a list that only grows (a record of every sound, the
// physics records of effects destroyed while switched off) shows up here long before a player's machine
// runs short.
#include <gtest/gtest.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "autoplay/autoplay_session.h"
#include "core/manager_vars.h"
#include "core/scene_object_pool.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/world.h"
#include "support/bot_data_folder.h"

namespace hc::test {
namespace {

using autoplay::RunSettings;

struct Vitals {
  double at = 0;        // game time
  size_t heapKb = 0;    // bytes in use, as the allocator counts them
  size_t objects = 0;
  size_t pooled = 0;    // clones the pool holds, out or waiting
  size_t sequences = 0;
  std::string ToString() const {
    return std::to_string(int(at)) + " s: heap " + std::to_string(heapKb) + " KB, objects " +
           std::to_string(objects) + ", pooled " + std::to_string(pooled) + ", sequences " +
           std::to_string(sequences);
  }
};

Vitals Measure(World& world) {
  Vitals v;
  v.at = world.time().time;
#ifdef __GLIBC__
  const struct mallinfo2 heap = mallinfo2();
  v.heapKb = (heap.uordblks + heap.hblkhd) / 1024;
#endif
  v.objects = world.objectCount();
  if (SceneObjectPool* pool = SceneObjectPool::Instance()) v.pooled = pool->object().children().size();
  v.sequences = world.sequences().running();
  return v;
}

std::string Listed(const std::vector<Vitals>& samples) {
  std::string out;
  for (const Vitals& v : samples) out += "\n  " + v.ToString();
  return out;
}

size_t MostHeap(const std::vector<Vitals>& samples, size_t from, size_t to) {
  size_t most = 0;
  for (size_t i = from; i < to && i < samples.size(); ++i) most = std::max(most, samples[i].heapKb);
  return most;
}

#ifdef __GLIBC__
constexpr bool kHeapCounted = true;
#else
constexpr bool kHeapCounted = false;
#endif

// The fight breathes (a wave of soldiers and their shots come and go): the heap in use moves by about
// 150 KB from one minute to the next, and the render grid takes on cells where shots fly far out over the
// city's edge (a few hundred KB at most, as much ground as they can reach). What grew with every frame or
// shot grew by two megabytes and more in the same time.
constexpr size_t kBreathKb = 1024;

TEST(LongPlay, TwentyMinutesOfSiegeKeepTheHeapInUseFlat) {
  if (!kHeapCounted) GTEST_SKIP() << "the allocator's counts are glibc's";
  log::SetConsole(false);
  BotDataFolder folder;
  RunSettings s;
  s.seed = 5;
  s.mode = "siege";
  s.seconds = 20 * 60;
  autoplay::PrepareGame(s);
  std::vector<Vitals> minutes;
  int deaths = 0;
  {
    World world(WorldOptions{s.seed});
    folder.UseSettings(world);
    autoplay::AutoplaySession run(world, s);
    ASSERT_TRUE(run.Start());
    double next = 60;
    auto& player = ManagerVars::GetManagerVars().playerConfig;
    while (!run.done()) {
      // The hero outlives the siege whatever its balance (a level-up sets the hit points back to the
      // level's own), so every minute measured is one of the same fight.
      player.defcultHP = player.HP = 1 << 30;
      run.Frame();
      if (world.time().time + 1e-6 < next) continue;
      next += 60;
      minutes.push_back(Measure(world));
    }
    deaths = run.Finish().deaths;
    world.DestroySceneObjects();
  }
  ASSERT_GE(minutes.size(), 19u);
  EXPECT_EQ(deaths, 0) << "one siege, never lost";
  // The first minutes fill the pools and the city around the hero; from the eighth on the heap may breathe
  // with the fight but not climb.
  const size_t settled = MostHeap(minutes, 7, 10), last = MostHeap(minutes, minutes.size() - 3, minutes.size());
  EXPECT_LE(last, settled + kBreathKb) << "the heap in use climbs through the siege:" << Listed(minutes);
  const Vitals& a = minutes[7];
  const Vitals& b = minutes.back();
  EXPECT_LE(b.objects, a.objects + a.objects / 20) << Listed(minutes);
  EXPECT_LE(b.pooled, a.pooled * 2 + 16) << Listed(minutes);
  EXPECT_LE(b.sequences, a.sequences * 2 + 16) << Listed(minutes);
  std::printf("minutes:%s\n", Listed(minutes).c_str());
}

TEST(LongPlay, GameAfterGameOfFallsRevivalsAndReloadsStartsAtOneSize) {
  if (!kHeapCounted) GTEST_SKIP() << "the allocator's counts are glibc's";
  log::SetConsole(false);
  BotDataFolder folder;
  RunSettings s;
  s.seed = 5;
  s.mode = "siege";
  s.seconds = 60 * 60;  // a cap: the run stops once the games below have been played
  autoplay::PrepareGame(s);
  // A frail hero falls every few minutes: revived once for a video, then falls again and goes home, and
  // the bot starts the next game from the menu.
  auto& player = ManagerVars::GetManagerVars().playerConfig;
  player.defcultHP = player.HP = 150;
  constexpr size_t kGames = 5;
  std::vector<Vitals> starts;
  int deaths = 0, revives = 0;
  size_t loads = 0;
  {
    World world(WorldOptions{s.seed});
    folder.UseSettings(world);
    autoplay::AutoplaySession run(world, s);
    ASSERT_TRUE(run.Start());
    // Each game is measured a minute after the menu's siege button brought the city in: loaded, the
    // spawner's force gathered. (The siege's next round loads the city again too; that is no new game.)
    double due = -1;
    std::string scene;
    const SceneManager& scenes = world.Service<SceneManager>();
    double settledSince = 0;  // the last load's end
    bool wasLoading = false;
    while (!run.done() && starts.size() < kGames) {
      run.Frame();
      const std::string& now = world.activeSceneName();
      if (now != scene) {
        if (now == "GameScene" && scene == "ManueScene") due = world.time().time + 60;
        scene = now;
      }
      // Not while the next round's city is built beside the old one, nor in the seconds the new one
      // starts up: both hold more for a moment.
      if (scenes.loading() || wasLoading) settledSince = world.time().time;
      wasLoading = scenes.loading();
      if (due >= 0 && world.time().time + 1e-6 >= due && now == "GameScene" &&
          world.time().time >= settledSince + 10) {
        starts.push_back(Measure(world));
        due = -1;
      }
    }
    const autoplay::RunReport r = run.Finish();
    deaths = r.deaths;
    revives = r.revives;
    loads = static_cast<size_t>(std::count(r.scenes.begin(), r.scenes.end(), "GameScene"));
    world.DestroySceneObjects();
  }
  ASSERT_EQ(starts.size(), kGames) << "deaths " << deaths << Listed(starts);
  EXPECT_GE(deaths, 2 * int(kGames - 1)) << "each game ends in two falls";
  EXPECT_GE(revives, int(kGames - 1));
  EXPECT_GE(loads, kGames) << "every game loads the city again";
  // The first game is the first of the run (the allocator's pools, the content's caches): the later ones
  // start where the second did.
  const Vitals& second = starts[1];
  for (size_t g = 2; g < starts.size(); ++g) {
    const Vitals& v = starts[g];
    EXPECT_LE(v.heapKb, second.heapKb + kBreathKb) << "game " << g + 1 << Listed(starts);
    EXPECT_LE(v.objects, second.objects + second.objects / 20) << "game " << g + 1 << Listed(starts);
    EXPECT_LE(v.pooled, second.pooled * 2 + 16) << "game " << g + 1 << Listed(starts);
    EXPECT_LE(v.sequences, second.sequences * 2 + 16) << "game " << g + 1 << Listed(starts);
  }
  // Printed for the record: what each game started at.
  std::printf("games:%s\n", Listed(starts).c_str());
}

}  // namespace
}  // namespace hc::test
