// The combat arena at crime level 5 with its full soldier force: the whole frame (behaviours, physics,
// agents, bullets, animation) with 10 to 100 soldiers hunting and shooting the hero at the central crossing.
// Reports the cost per frame and per soldier, and the heap allocations per frame (HEROCITY_ALLOC_SITES=1
// lists where they come from; see allocation_counter.h).
#include <benchmark/benchmark.h>

#include "arena_world.h"

#include "allocation_counter.h"

#include <memory>

#include "core/event_center.h"
#include "core/game_manager.h"
#include "core/manager_vars.h"
#include "enemies/enemy_spawner.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {

using namespace hc;

constexpr float kFrame = 1.0f / 30;

struct Arena {
  std::unique_ptr<World> world;
  EnemySpawner* system = nullptr;
  size_t Alive() const {
    size_t n = 0;
    for (const ObjectRef& s : system->enemysInfo.normalEnemyList) n += s ? 1 : 0;
    return n;
  }
};

// The arena with its spawner asked for `soldiers` at crime level 5, played until they are all out and
// have had time to reach the hero.
Arena MakeArena(int soldiers) {
  Arena a;
  a.world = MakeArenaWorld();
  World& w = *a.world;
  // A hero that outlives the benchmark (the soldiers never stop shooting): the scene's own, whose start
  // fills its hit points up to this.
  GameManager* gm = GameManager::Instance();
  gm->Vars().playerConfig.defcultHP = 1 << 30;
  PlayerConfig& p = gm->Vars().playerConfig;
  a.system = w.FindByName("BornEnemySystem")->GetBehaviour<EnemySpawner>();
  a.system->enemysInfo.bornEnemyInfo[4].bornE[0].enemyTypeIndex = soldiers;
  for (int i = 0; i < 30; ++i) w.Tick(kFrame);  // the spawner's start resets the crime level
  p.PlayerCrimeLv = 5;
  for (int i = 0; i < 30 * 20 && a.Alive() < static_cast<size_t>(soldiers); ++i) w.Tick(kFrame);
  for (int i = 0; i < 30 * 10; ++i) w.Tick(kFrame);
  return a;
}

void BM_ArenaFrame(benchmark::State& state) {
  log::SetConsole(false);
  int soldiers = static_cast<int>(state.range(0));
  Arena a = MakeArena(soldiers);
  if (AllocationSites::Wanted()) AllocationSites::Start();
  const long long before = gAllocations.load();
  for (auto _ : state) a.world->Tick(kFrame);
  const long long made = gAllocations.load() - before;
  AllocationSites::Print(25, state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["soldiers"] = static_cast<double>(a.Alive());
  state.counters["objects"] = static_cast<double>(a.world->objectCount());
  state.counters["per_soldier"] = benchmark::Counter(static_cast<double>(state.iterations()) * soldiers,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ArenaFrame)->Arg(10)->Arg(30)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
