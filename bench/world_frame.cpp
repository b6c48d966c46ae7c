// One frame of a busy world: 10,000 objects with one updating behaviour each and 1,000 sequences waiting.
// Reports nanoseconds per behaviour update and heap allocations per frame in steady state; and the cost and
// heap allocations of one named message send.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "platform/world.h"

#include "allocation_counter.h"


namespace {

class Mover : public hc::Behaviour {
 public:
  float speed = 1;
  HC_FIELDS(Mover, speed)
  void Update() override { x += speed * world().time().deltaTime; }
  float x = 0;
};

hc::Sequence Waiter(int i) {
  for (;;) {
    co_await hc::WaitSeconds(0.5f + 0.001f * (i % 100));
    co_await hc::NextFrame();
  }
}

void BM_WorldFrame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int sequences = static_cast<int>(state.range(1));
  hc::World world;
  std::vector<Mover*> movers;
  for (int i = 0; i < objects; ++i) movers.push_back(world.CreateObject("o")->AddBehaviour<Mover>());
  for (int i = 0; i < sequences; ++i) movers[i % movers.size()]->StartSequence(Waiter(i));
  for (int i = 0; i < 120; ++i) world.Tick(1.0f / 60);  // reach steady state

  long long before = gAllocations.load();
  long long frames = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    world.Tick(1.0f / 60);
    ++frames;
  }
  double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  long long allocs = gAllocations.load() - before;
  frames = frames ? frames : 1;
  // The whole frame (updates, waits, bookkeeping) divided over the objects.
  state.counters["ns_per_object_frame"] = ns / static_cast<double>(frames * objects);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_WorldFrame)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

// A bullet's hit: "BeAttack" with the damage to an object carrying a few behaviours, one of which takes it.
class Target : public hc::Behaviour {
 public:
  HC_FIELDS(Target)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int damage) { hp -= damage; }
  int hp = 1 << 30;
};
class Bystander : public hc::Behaviour {
 public:
  HC_FIELDS(Bystander)
};
inline constexpr hc::Message<int> kBeAttack{"BeAttack"};

void BM_SendMessage(benchmark::State& state) {
  hc::World world;
  hc::SceneObject* soldier = world.CreateObject("soldier");
  soldier->AddBehaviour<Bystander>();
  soldier->AddBehaviour<Target>();
  soldier->AddBehaviour<Bystander>();
  world.SendMessage(*soldier, kBeAttack, 1);  // warm up
  long long before = gAllocations.load();
  long long sends = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.SendMessage(*soldier, kBeAttack, 1));
    ++sends;
  }
  state.counters["allocs_per_send"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(sends ? sends : 1);
}
BENCHMARK(BM_SendMessage);

}  // namespace

BENCHMARK_MAIN();
