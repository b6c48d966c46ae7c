// Whether the game's cost follows the city's size: the whole game played by the bot (through the menu into
// the city, as bench_whole_game plays it) in the generator's 2 x 2 km city and in its 4 x 4 km one, the
// same modes at the same crime level, and the ratio of their frame costs (CPU time per frame of play;
// frames of a scene load are left out). The population near the hero is the same in both, so the ratio
// is what the city's size alone adds.
//
// Each city is written into a content folder of its own (the shipped content, with its GameScene replaced
// by the generated city and its mesh baked beside it), so the game loads it as it loads the shipped one.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "autoplay/autoplay_session.h"
#include "bot_play.h"
#include "city/civilian_ctrl.h"
#include "city/traffic_car.h"
#include "city_bake.h"
#include "city_generator.h"
#include "core/manager_vars.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/paths.h"
#include "platform/scene_manager.h"
#include "platform/world.h"

namespace {

using namespace hc;
using bench::KeepHeroAlive;
using bench::Play;
using bench::ThreadCpuSeconds;
namespace fs = std::filesystem;

// A content folder holding the shipped content with the city of `blocks` a side as its GameScene.
std::string CityContent(int blocks) {
  fs::path dir = bench::ScratchPath("herocity-bench-city-" + std::to_string(blocks));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  const fs::path shipped = HEROCITY_CONTENT_DIR;
  for (const auto& e : fs::directory_iterator(shipped))
    if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), dir / e.path().filename());
  for (const auto& e : fs::directory_iterator(shipped / "scenes"))
    if (e.path().stem() != "GameScene") fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
  citygen::CitySettings s;
  s.blocks = blocks;
  const std::string scene = (dir / "scenes" / "GameScene.json").string();
  const std::string text = citygen::Dump(citygen::GenerateCity(s));
  std::ofstream(scene, std::ios::binary) << text;
  SetContentRoot(dir.string());
  std::ofstream(BakedNavMeshFile(scene), std::ios::binary) << citygen::BakeNavMesh(text, scene);
  return dir.string();
}

// Through the splash and the menu into the city, then kWarmSeconds of play at `crime` from the game's first
// second. The population groups switch by distance to the hero one after another, 0.05 s apart: in the 4 km
// city (761 lanes) a whole round takes 43 s, and until then the groups far away still run as the scene
// started them.
constexpr double kWarmSeconds = 60;
std::unique_ptr<Play> StartPlay(const std::string& content, const std::string& mode, int crime) {
  auto p = bench::PlayIntoCity(content, "herocity-bench-city-scale-data", mode);
  if (!p) return nullptr;
  World& w = *p->world;
  const double inGame = w.time().time;
  while (w.time().time < inGame + kWarmSeconds) {
    p->session->Frame();
    if (w.time().time > inGame + 1) ManagerVars::GetManagerVars().playerConfig.PlayerCrimeLv = crime;
    if (w.time().time > inGame + 0.5) KeepHeroAlive();
  }
  return p;
}

// CPU time per frame of play, by city size and mode.
std::map<std::pair<std::string, int>, double> gFrameCost;

constexpr int kFrames = 3000;

void BM_CityScale(benchmark::State& state, const std::string& mode, int crime) {
  const int blocks = int(state.range(0));
  static std::map<int, std::string> contents;
  auto& content = contents[blocks];
  if (content.empty()) content = CityContent(blocks);  // the templates are the shipped ones in both
  auto p = StartPlay(content, mode, crime);
  if (!p) {
    state.SkipWithError("the game did not start");
    return;
  }
  World& w = *p->world;
  const SceneManager& scenes = w.Service<SceneManager>();
  double cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    KeepHeroAlive();
    ManagerVars::GetManagerVars().playerConfig.PlayerCrimeLv = crime;
    const bool loadingBefore = scenes.loading();
    const double t0 = ThreadCpuSeconds();
    p->session->Frame();
    const double took = ThreadCpuSeconds() - t0;
    if (!loadingBefore && !scenes.loading() && w.activeSceneName() == "GameScene") {
      cpu += took;
      ++frames;
    }
  }
  const double us = frames ? cpu / double(frames) * 1e6 : 0;
  gFrameCost[{mode, blocks}] = us;
  state.counters["us_cpu_per_frame"] = us;
  state.counters["objects"] = double(w.objectCount());
  state.counters["km"] = blocks * 0.1;
  state.counters["baked_mesh"] = NavMesh::Of(w).baked() ? 1 : 0;
  // What is alive and awake: the same near the hero in both cities when the cost follows the hero.
  size_t cars = 0, walkers = 0, agents = 0;
  for (OLDTRAFFIC::TrafficCar* c : w.FindObjectsOfType<OLDTRAFFIC::TrafficCar>()) cars += c->isActiveAndEnabled();
  for (CivilianCtrl* n : w.FindObjectsOfType<CivilianCtrl>()) walkers += n->isActiveAndEnabled();
  for (NavMeshAgent* a : w.FindObjectsOfType<NavMeshAgent>()) agents += a->isActiveAndEnabled();
  state.counters["cars"] = double(cars);
  state.counters["walkers"] = double(walkers);
  state.counters["agents"] = double(agents);
}

void BM_SiegeAtCrime5(benchmark::State& state) { BM_CityScale(state, "siege", 5); }
BENCHMARK(BM_SiegeAtCrime5)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_FreeRoamAtCrime0(benchmark::State& state) { BM_CityScale(state, "gta", 0); }
BENCHMARK(BM_FreeRoamAtCrime0)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// The ratios the scale is judged by (goal: at most 1.2): the 4 km city's frame over the 2 km city's.
void BM_Ratio4kmTo2km(benchmark::State& state) {
  for (auto _ : state) {
  }
  for (const char* mode : {"siege", "gta"}) {
    const double small = gFrameCost[{mode, 20}], large = gFrameCost[{mode, 40}];
    const double ratio = small > 0 ? large / small : 0;
    state.counters[std::string("ratio_") + mode] = ratio;
    std::printf("%s: %.0f us a frame in the 2 km city, %.0f us in the 4 km city: %.2f times\n", mode, small, large,
                ratio);
  }
}
BENCHMARK(BM_Ratio4kmTo2km)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The cities' content folders (the 4 km one is 27 MB), unless they are wanted for a look at the game in
  // them (`herocity --content /tmp/herocity-bench-city-40-<pid> ...`).
  if (std::getenv("HEROCITY_BENCH_KEEP_CITIES")) return 0;
  std::error_code ignored;
  for (int blocks : {20, 40}) fs::remove_all(bench::ScratchPath("herocity-bench-city-" + std::to_string(blocks)), ignored);
  return 0;
}
