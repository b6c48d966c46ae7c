// The combat arena at crime level 5 with its full soldier force: the whole frame (behaviours, physics,
// agents, bullets, animation) with 10 to 1,000 soldiers hunting and shooting the hero at the central
// crossing. Reports the cost per frame and per soldier, the heap allocations per frame (HEROCITY_ALLOC_SITES=1
// lists where they come from; see allocation_counter.h) and, from the second case on, the CPU time per
// soldier as a multiple of the 10-soldier case's (`per_soldier_vs_10`): a flat cost per soldier keeps it
// near 1 however many bunch round the hero.
#include <benchmark/benchmark.h>

#include "arena_world.h"

#include "allocation_counter.h"

#include <ctime>
#include <map>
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
  // The spawner brings in one soldier a frame at most.
  for (int i = 0; i < 30 * 20 + 2 * soldiers && a.Alive() < static_cast<size_t>(soldiers); ++i) w.Tick(kFrame);
  for (int i = 0; i < 30 * 10; ++i) w.Tick(kFrame);
  return a;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds per soldier and frame of the cases run so far, by soldier count.
std::map<int, double>& PerSoldier() {
  static std::map<int, double> m;
  return m;
}

void BM_ArenaFrame(benchmark::State& state) {
  log::SetConsole(false);
  int soldiers = static_cast<int>(state.range(0));
  Arena a = MakeArena(soldiers);
  if (AllocationSites::Wanted()) AllocationSites::Start();
  const long long before = gAllocations.load();
  const double cpu0 = ThreadSeconds();
  for (auto _ : state) a.world->Tick(kFrame);
  const double cpu = ThreadSeconds() - cpu0;
  const long long made = gAllocations.load() - before;
  const double perSoldier = cpu / static_cast<double>(state.iterations()) / soldiers;
  PerSoldier()[soldiers] = perSoldier;
  if (auto base = PerSoldier().find(10); base != PerSoldier().end() && soldiers != 10)
    state.counters["per_soldier_vs_10"] = perSoldier / base->second;
  AllocationSites::Print(25, state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["soldiers"] = static_cast<double>(a.Alive());
  state.counters["objects"] = static_cast<double>(a.world->objectCount());
  state.counters["per_soldier"] = benchmark::Counter(static_cast<double>(state.iterations()) * soldiers,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ArenaFrame)->Arg(10)->Arg(30)->Arg(60)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
