// Cost of the tween step with many running tweens, and proof that a running tween allocates nothing per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// Counting replacements of the global allocation functions (GCC's mismatch warning does not see through them).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kTweens = 10000;
constexpr float kTick = 0.02f;

// 10,000 objects each moving back and forth forever, so every tween is running in every measured frame.
void Populate(hc::World& world, bool withTweens) {
  auto& tweens = world.Service<hc::Tweens>();
  for (int i = 0; i < kTweens; ++i) {
    hc::SceneObject* o = world.CreateObject("Mover");
    o->SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    if (withTweens)
      tweens.Move(*o, o->position() + hc::Vec3{0, 5, 0}, 0.5f + 0.001f * (i % 500))
          .SetLoops(-1, hc::LoopType::Yoyo)
          .SetEase(hc::Ease::InOutSine);
  }
  world.Tick(kTick);  // first step: start values are read
}

void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_WorldTick_10kMoveTweens(benchmark::State& state) {
  hc::World world;
  Populate(world, true);
  long long before = gAllocations.load();
  for (auto _ : state) world.Tick(kTick);
  ReportAllocations(state, before);
  state.counters["tweens"] = static_cast<double>(world.Service<hc::Tweens>().activeCount());
}
BENCHMARK(BM_WorldTick_10kMoveTweens)->Unit(benchmark::kMicrosecond);

// The same world without tweens: the difference to the above is what the tweens cost.
void BM_WorldTick_10kObjectsNoTweens(benchmark::State& state) {
  hc::World world;
  Populate(world, false);
  for (auto _ : state) world.Tick(kTick);
}
BENCHMARK(BM_WorldTick_10kObjectsNoTweens)->Unit(benchmark::kMicrosecond);

// The tween step alone (the frame's time is left from the last tick).
void BM_TweensStep_10kMoveTweens(benchmark::State& state) {
  hc::World world;
  Populate(world, true);
  auto& tweens = world.Service<hc::Tweens>();
  long long before = gAllocations.load();
  for (auto _ : state) tweens.AfterUpdate();
  ReportAllocations(state, before);
}
BENCHMARK(BM_TweensStep_10kMoveTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
