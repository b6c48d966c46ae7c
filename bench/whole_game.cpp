// The whole game as the bot plays it headless, through the menu into the populated city: the cost of a
// frame (the bot's look and fingers included) with a breakdown by the frame's phases, and the speed of a
// headless run as a multiple of real time. Two plays: the siege with the crime level at its top (the
// largest enemy force), and free roam in the city as the bot's own fighting raises the crime level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <memory>

#include "autoplay/autoplay_session.h"
#include "bot_play.h"
#include "core/manager_vars.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/scene_manager.h"
#include "platform/world.h"
#include "platform/world_system.h"

namespace {

using namespace hc;
using bench::KeepHeroAlive;
using bench::Play;
using bench::ThreadCpuSeconds;
using Clock = std::chrono::steady_clock;

// Stamps the frame's phases: one probe runs first and one last in each engine hook, so the time between
// stamps is what the behaviours and engine systems of that phase cost.
enum Phase { kInput, kFixed, kPhysics, kUpdate, kAnimation, kLate, kCamera, kEndOfFrame, kDestroy, kPhases };
const char* kPhaseNames[kPhases] = {"input",    "fixed_update", "physics_agents", "update_sequences", "tweens_anim",
                                    "late",     "cam_visibility", "end_of_frame", "destroy_and_watch"};

struct PhaseClock {
  double total[kPhases] = {};
  Clock::time_point mark;
  void Stamp(Phase p) {
    const auto now = Clock::now();
    total[p] += std::chrono::duration<double>(now - mark).count();
    mark = now;
  }
};

template <bool kFirst>
class PhaseProbe : public WorldSystem {
 public:
  explicit PhaseProbe(World&) {}
  PhaseClock* clock = nullptr;
  void BeginFrame() override {
    if (!clock) return;
    if (kFirst) clock->mark = Clock::now();
    else clock->Stamp(kInput);
  }
  void FixedStep(float) override {
    if (clock) clock->Stamp(kFirst ? kFixed : kPhysics);
  }
  void AfterUpdate() override {
    if (clock) clock->Stamp(kFirst ? kUpdate : kAnimation);
  }
  void AfterLateUpdate() override {
    if (clock) clock->Stamp(kFirst ? kLate : kCamera);
  }
  void EndFrame() override {
    if (clock && kFirst) clock->Stamp(kEndOfFrame);
  }
  int Order() const override { return kFirst ? INT_MIN : INT_MAX; }
};

// Through the splash and the menu into the city, then `warmSeconds` of play; at `crime` from the game's
// first second when it is set (as the headless --crime-level starts it).
std::unique_ptr<Play> StartPlay(const std::string& mode, int crime, float warmSeconds) {
  auto p = bench::PlayIntoCity(HEROCITY_CONTENT_DIR, "herocity-bench-whole-game", mode);
  if (!p) return nullptr;
  World& w = *p->world;
  const double inGame = w.time().time;
  bool crimeSet = crime < 0;
  while (w.time().time < inGame + warmSeconds) {
    p->session->Frame();
    if (!crimeSet && w.time().time > inGame + 1) {
      ManagerVars::GetManagerVars().playerConfig.PlayerCrimeLv = crime;
      crimeSet = true;
    }
    if (w.time().time > inGame + 0.5) KeepHeroAlive();
  }
  return p;
}

// Frames of play are measured apart from the frames of a scene load (the siege's next round loads the city
// again): the first are the frame cost, the speed as a multiple of real time counts both.
void Measure(benchmark::State& state, Play& p) {
  World& w = *p.world;
  const SceneManager& scenes = w.Service<SceneManager>();
  PhaseClock phases;
  w.Service<PhaseProbe<true>>().clock = &phases;
  w.Service<PhaseProbe<false>>().clock = &phases;
  p.session->Frame();  // the probes join the frame's phases from the next frame
  phases = {};
  double gameStart = w.time().time;
  double wall = 0, loadWall = 0, cpu = 0, loadCpu = 0;
  int64_t inCity = 0, loadFrames = 0;
  for (auto _ : state) {
    KeepHeroAlive();
    inCity += w.activeSceneName() == "GameScene";
    const PhaseClock before = phases;
    const bool loadingBefore = scenes.loading();
    const double c0 = ThreadCpuSeconds();
    const auto t0 = Clock::now();
    p.session->Frame();
    const auto t1 = Clock::now();
    const double spent = ThreadCpuSeconds() - c0;
    cpu += spent;
    phases.total[kDestroy] += std::chrono::duration<double>(t1 - phases.mark).count();
    const double took = std::chrono::duration<double>(t1 - t0).count();
    wall += took;
    if (loadingBefore || scenes.loading()) {
      ++loadFrames;
      loadWall += took;
      loadCpu += spent;
      std::copy(std::begin(before.total), std::end(before.total), std::begin(phases.total));
    }
  }
  const double n = static_cast<double>(state.iterations() - loadFrames);
  const double playWall = wall - loadWall;
  double inPhases = 0;
  for (int i = 0; i < kPhases; ++i) {
    state.counters[std::string("ms_") + kPhaseNames[i]] = n > 0 ? phases.total[i] / n * 1000 : 0;
    inPhases += phases.total[i];
  }
  // The bot's look and fingers, before the world's tick (its report and hash are in destroy_and_watch).
  state.counters["ms_bot"] = n > 0 ? (playWall - inPhases) / n * 1000 : 0;
  state.counters["ms_per_frame"] = n > 0 ? playWall / n * 1000 : 0;
  // The goal's measure: CPU time of a frame of play, and game time per CPU second of the whole run.
  state.counters["cpu_ms_per_frame"] = n > 0 ? (cpu - loadCpu) / n * 1000 : 0;
  state.counters["x_real_time_cpu"] = cpu > 0 ? (w.time().time - gameStart) / cpu : 0;
  state.counters["load_frames"] = static_cast<double>(loadFrames);
  state.counters["ms_in_loads"] = loadWall * 1000;
  state.counters["x_real_time"] = wall > 0 ? (w.time().time - gameStart) / wall : 0;
  state.counters["objects"] = static_cast<double>(w.objectCount());
  state.counters["in_city"] = static_cast<double>(inCity) / static_cast<double>(state.iterations());
  state.counters["crime"] = ManagerVars::GetManagerVars().playerConfig.PlayerCrimeLv;
  state.counters["kills"] = p.session->report().kills();
  state.counters["rounds_won"] = p.session->report().missionsCompleted;
}

// A fixed count, so every run measures the same frames of the same game (one seed, one bot).
constexpr int kFrames = 6000;

void BM_SiegeAtCrime5(benchmark::State& state) {
  auto p = StartPlay("siege", 5, 30);
  if (!p) {
    state.SkipWithError("the game did not start");
    return;
  }
  Measure(state, *p);
}
BENCHMARK(BM_SiegeAtCrime5)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_FreeRoamCity(benchmark::State& state) {
  auto p = StartPlay("gta", -1, 30);
  if (!p) {
    state.SkipWithError("the game did not start");
    return;
  }
  Measure(state, *p);
}
BENCHMARK(BM_FreeRoamCity)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace

BENCHMARK_MAIN();
