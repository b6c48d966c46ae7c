// The generated city: generating it, building its navigation mesh, loading "GameScene" to its first
// frame (its mesh read from the tiles baked beside it) and loading it again, and a frame of the populated city in free roam at crime level 0 and 5 (with the counts of cars,
// pedestrians and enemies alive).
#include <benchmark/benchmark.h>

#include "city_generator.h"
#include "core/game_manager.h"
#include "core/manager_vars.h"
#include "city/city_navigation.h"
#include "city/civilian_ctrl.h"
#include "enemies/soldier_ctrl.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene_manager.h"
#include "platform/world.h"

namespace {

using namespace hc;

void BM_GenerateCity(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) bytes = citygen::Dump(citygen::GenerateCity()).size();
  state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_GenerateCity)->Unit(benchmark::kMillisecond)->Iterations(3);

// The scene asks for its own mesh resolution (CityNavigation), which the loader reads before it builds the
// mesh, so the first load and every later one cost the same.
std::unique_ptr<World> LoadCity() {
  auto world = std::make_unique<World>(WorldOptions{7});
  Templates::Shared().EnsureLoaded();
  world->Service<SceneManager>().LoadScene("GameScene");
  return world;
}

void BM_LoadGameScene(benchmark::State& state) {
  Templates::Shared().EnsureLoaded();
  size_t objects = 0;
  for (auto _ : state) {
    auto world = LoadCity();
    world->Tick(1.0f / 60);  // the first frame: starts
    objects = world->objectCount();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(objects);
  // 1 when the mesh came from the tiles baked beside the scene (0: it was built at load).
  auto world = LoadCity();
  state.counters["baked"] = NavMesh::Of(*world).baked() ? 1 : 0;
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same scene loaded again in the same world (the siege's next round): the mesh is kept.
void BM_ReloadGameScene(benchmark::State& state) {
  auto world = LoadCity();
  world->Tick(1.0f / 60);
  for (auto _ : state) {
    world->Service<SceneManager>().LoadScene("GameScene");
    world->Tick(1.0f / 60);
  }
  state.counters["baked"] = NavMesh::Of(*world).baked() ? 1 : 0;
}
BENCHMARK(BM_ReloadGameScene)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CityNavMeshBuild(benchmark::State& state) {
  auto world = LoadCity();
  NavMesh& nav = NavMesh::Of(*world);
  for (auto _ : state) benchmark::DoNotOptimize(nav.Build());
  state.counters["polygons"] = double(nav.polygonCount());
}
BENCHMARK(BM_CityNavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

template <class T>
size_t Alive(World& w) {
  size_t n = 0;
  for (T* t : w.FindObjectsOfType<T>()) n += t->HP > 0 ? 1 : 0;
  return n;
}

// A hero that outlives the measurement: at crime level 5 the enemies bring a plain hero down within the
// warm-up, and the game-over panel then stops time, so the frames would measure a stopped game. Each
// frame: a level-up sets the hit points back to the level's own.
void KeepHeroAlive() {
  PlayerConfig& player = ManagerVars::GetManagerVars().playerConfig;
  player.defcultHP = player.HP = 1 << 30;
}

void BM_CityFrame(benchmark::State& state) {
  log::SetConsole(false);  // the fights log every hit
  KeepHeroAlive();
  auto world = LoadCity();
  // The hero the scene's spot brought in.
  GameManager::Instance()->Player(world->FindWithTag("Player"));
  for (int i = 0; i < 60; ++i) world->Tick(1.0f / 60);  // the crime-level spawner starts from level 0
  ManagerVars::GetManagerVars().playerConfig.PlayerCrimeLv = int(state.range(0));
  for (int i = 0; i < 60 * 30; ++i) {  // 30 s: spawners through their first rounds
    KeepHeroAlive();
    world->Tick(1.0f / 60);
  }
  for (auto _ : state) {
    KeepHeroAlive();
    world->Tick(1.0f / 60);
  }
  GameManager* gm = GameManager::Instance();
  state.counters["cars"] = double(gm ? gm->carList.size() : 0);
  state.counters["pedestrians"] = double(Alive<CivilianCtrl>(*world));
  state.counters["enemies"] = double(Alive<SoldierCtrl>(*world));
  state.counters["objects"] = double(world->objectCount());
  state.counters["time_scale"] = world->time().timeScale;  // 0 once the game is over
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
