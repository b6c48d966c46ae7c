// The combat arena at crime level 5 with the full mixed force (soldiers, armoured cars, helicopters and
// tanks) hunting and shooting the hero: the whole frame, and the cost per enemy of each kind as its count
// grows. Each case plays the arena until its force is out and has closed in, then times frames and counts
// the heap allocations per frame (HEROCITY_ALLOC_SITES=1 lists where they come from).
#include <benchmark/benchmark.h>

#include "arena_world.h"

#include "allocation_counter.h"

#include <array>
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
// Kinds by the spawner table's index: soldier, (rocket soldier), armoured car, helicopter, tank.
using Force = std::array<int, 5>;

struct Arena {
  std::unique_ptr<World> world;
  EnemySpawner* system = nullptr;
  size_t Alive() const {
    size_t n = 0;
    auto& info = system->enemysInfo;
    for (auto* list : {&info.normalEnemyList, &info.armoredCarList, &info.armoredHelicopterList, &info.tankList})
      for (const ObjectRef& e : *list) n += e ? 1 : 0;
    return n;
  }
};

Arena MakeArena(const Force& force) {
  Arena a;
  a.world = MakeArenaWorld();
  World& w = *a.world;
  GameManager* gm = GameManager::Instance();
  gm->Vars().playerConfig.defcultHP = 1 << 30;  // a hero that outlives the benchmark
  PlayerConfig& p = gm->Vars().playerConfig;
  a.system = w.FindByName("BornEnemySystem")->GetBehaviour<EnemySpawner>();
  auto& top = a.system->enemysInfo.bornEnemyInfo[4].bornE;
  size_t wanted = 0;
  for (size_t k = 0; k < force.size() && k < top.size(); ++k) {
    top[k].enemyTypeIndex = force[k];
    wanted += static_cast<size_t>(k == 1 ? 0 : force[k]);
  }
  for (int i = 0; i < 30; ++i) w.Tick(kFrame);  // the spawner's start resets the crime level
  p.PlayerCrimeLv = 5;
  for (int i = 0; i < 30 * 30 && a.Alive() < wanted; ++i) w.Tick(kFrame);
  for (int i = 0; i < 30 * 15; ++i) w.Tick(kFrame);  // the helicopters come 100 from behind
  return a;
}

// Ticks the timed frames, counting their allocations.
long long TimedFrames(benchmark::State& state, Arena& a) {
  if (AllocationSites::Wanted()) AllocationSites::Start();
  const long long before = gAllocations.load();
  for (auto _ : state) a.world->Tick(kFrame);
  const long long made = gAllocations.load() - before;
  AllocationSites::Print(25, state.iterations());
  return made;
}

void Report(benchmark::State& state, const Arena& a, int perCase, long long allocations) {
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["enemies"] = static_cast<double>(a.Alive());
  state.counters["objects"] = static_cast<double>(a.world->objectCount());
  state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * perCase,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The configured level-5 force times the argument.
void BM_MixedForceFrame(benchmark::State& state) {
  log::SetConsole(false);
  int x = static_cast<int>(state.range(0));
  Force force{30 * x, 0, 2 * x, 2 * x, 1 * x};
  Arena a = MakeArena(force);
  Report(state, a, 35 * x, TimedFrames(state, a));
}
BENCHMARK(BM_MixedForceFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One kind alone, `range(1)` of it: per_enemy is the frame's cost divided by the count (including the
// empty arena's own share, which shrinks as the count grows).
void BM_KindFrame(benchmark::State& state) {
  log::SetConsole(false);
  int kind = static_cast<int>(state.range(0));
  int count = static_cast<int>(state.range(1));
  Force force{};
  force[static_cast<size_t>(kind)] = count;
  Arena a = MakeArena(force);
  Report(state, a, count, TimedFrames(state, a));
  static const char* kNames[] = {"soldier", "", "armoured_car", "helicopter", "tank"};
  state.SetLabel(kNames[kind]);
}
BENCHMARK(BM_KindFrame)
    ->ArgsProduct({{2, 3, 4}, {4, 8, 16}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
