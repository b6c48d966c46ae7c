// A city of 400 buildings on a street grid with 200 dynamic bodies, 150 walking agents and 1,000 ray
// casts a frame: the cost of a frame's physics, agents and rays (and its heap allocations), the ray rate,
// the mesh build time, and the cost of a crowd of soldiers per soldier.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/pedestrian_crowd.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

#include "allocation_counter.h"


namespace {

using namespace hc;

constexpr int kBlocks = 20;          // 20 × 20 = 400 buildings
constexpr float kBlock = 30;         // block pitch: a 20-unit building and a 10-unit street
constexpr float kCity = kBlocks * kBlock;
constexpr int kBodies = 200;
constexpr int kAgents = 150;
constexpr int kRaysPerFrame = 1000;

// Where the streets are: the middle of the gap between two buildings.
float Street(int i) { return -kCity / 2 + i * kBlock; }

// Fires the frame's rays from the street level in all directions, as guns, bullets and sensors do.
class RayLoad : public Behaviour {
 public:
  HC_FIELDS(RayLoad)
  int hits = 0;
  void Update() override {
    Physics& p = Physics::Of(world());
    Random& r = world().random();
    for (int i = 0; i < kRaysPerFrame; ++i) {
      Vec3 from(Street(r.Range(0, kBlocks)), 1.5f, r.Range(-kCity / 2, kCity / 2));
      if (i & 1) std::swap(from.x, from.z);
      float a = r.Range(0.0f, 6.2831853f);
      Vec3 dir(std::cos(a), r.Range(-0.3f, 0.1f), std::sin(a));
      if (p.Raycast(from, dir, 100, AllLayersExcept(10))) ++hits;
    }
  }
};

// Keeps the bodies awake and moving, like traffic and debris in a fight.
class Shaker : public Behaviour {
 public:
  HC_FIELDS(Shaker)
  void FixedUpdate() override {
    auto* rb = object().GetBehaviour<Rigidbody>();
    Random& r = world().random();
    if (rb && r.Value() < 0.05f) rb->AddForce({r.Range(-3.0f, 3.0f), 2, r.Range(-3.0f, 3.0f)}, ForceMode::VelocityChange);
  }
};

std::unique_ptr<World> MakeCity(bool withBodiesAndAgents) {
  auto world = std::make_unique<World>(WorldOptions{42});
  SceneObject* ground = world->CreateObject("Ground");
  ground->SetLayer(7);
  ground->SetPosition({0, -0.5f, 0});
  ground->AddBehaviour<BoxCollider>()->size = {kCity + 20, 1, kCity + 20};
  Random& r = world->random();
  for (int x = 0; x < kBlocks; ++x)
    for (int z = 0; z < kBlocks; ++z) {
      SceneObject* b = world->CreateObject("Building");
      float h = r.Range(8.0f, 40.0f);
      b->SetPosition({Street(x) + kBlock / 2, h / 2, Street(z) + kBlock / 2});
      b->AddBehaviour<BoxCollider>()->size = {20, h, 20};
    }
  if (!withBodiesAndAgents) return world;
  for (int i = 0; i < kBodies; ++i) {
    SceneObject* o = world->CreateObject("Debris");
    o->SetPosition({Street(r.Range(0, kBlocks)), r.Range(1.0f, 4.0f), r.Range(-kCity / 2, kCity / 2)});
    if (i % 2) o->AddBehaviour<BoxCollider>()->size = {1, 1, 2};
    else o->AddBehaviour<SphereCollider>()->radius = 0.5f;
    o->AddBehaviour<Rigidbody>();
    o->AddBehaviour<Shaker>();
  }
  SceneObject* factory = world->CreateObject("NPC Factory");
  auto* crowd = factory->AddBehaviour<PedestrianCrowd>();
  crowd->walkRadius = 40;
  crowd->walkSpeed = 2;
  // The pedestrians go under their own parent: under the factory, each move of it to the next spawn
  // point would carry all the earlier ones along and the whole crowd would stand on one spot.
  crowd->pedestrians = world->CreateObject("NPCs")->handle();
  for (int i = 0; i < kAgents; ++i) {
    factory->SetPosition({Street(r.Range(0, kBlocks)), 0, r.Range(-kCity / 2, kCity / 2)});
    SceneObject* p = crowd->Create();
    // Half of them carry a trigger box about the body, as soldiers do.
    if (i % 2) {
      auto* t = p->AddBehaviour<BoxCollider>();
      t->isTrigger = true;
      t->center = {0, 0.75f, 0};
    }
  }
  world->CreateObject("Guns")->AddBehaviour<RayLoad>();
  return world;
}

void BM_NavMeshBuild(benchmark::State& state) {
  auto world = MakeCity(false);
  NavMesh& nav = NavMesh::Of(*world);
  for (auto _ : state) benchmark::DoNotOptimize(nav.Build());
  state.counters["tiles"] = double(nav.tileCount());
  state.counters["polygons"] = double(nav.polygonCount());
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CityFrame(benchmark::State& state) {
  auto world = MakeCity(true);
  for (int i = 0; i < 100; ++i) world->Tick(0.02f);  // mesh built, bodies landed, agents under way
  long long before = gAllocations.load();
  for (auto _ : state) world->Tick(0.02f);
  state.counters["allocs/frame"] = double(gAllocations.load() - before) / double(state.iterations());
  auto* rays = world->FindObjectOfType<RayLoad>();
  state.counters["rays/frame"] = kRaysPerFrame;
  state.counters["ray hits %"] = rays ? 100.0 * rays->hits / (kRaysPerFrame * (state.iterations() + 100.0)) : 0;
  int walking = 0;
  for (auto* a : world->FindObjectsOfType<NavMeshAgent>()) walking += a->hasPath() ? 1 : 0;
  state.counters["agents walking"] = walking;
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond);

// The frame without its rays: physics step and agents.
void BM_CityFrameWithoutRays(benchmark::State& state) {
  auto world = MakeCity(true);
  world->FindObjectOfType<RayLoad>()->SetEnabled(false);
  for (int i = 0; i < 100; ++i) world->Tick(0.02f);
  for (auto _ : state) world->Tick(0.02f);
}
BENCHMARK(BM_CityFrameWithoutRays)->Unit(benchmark::kMillisecond);

// The cost of one ray, cast from a batch of `rays` different rays in turn: a batch of 1 is one ray cast
// again and again (warm caches), a large batch is closer to a frame's rays scattered over the city.
void BM_Raycast(benchmark::State& state) {
  auto world = MakeCity(true);
  world->FindObjectOfType<RayLoad>()->SetEnabled(false);
  for (int i = 0; i < 100; ++i) world->Tick(0.02f);
  Physics& p = Physics::Of(*world);
  p.SyncTransforms();
  Random r(7);
  const size_t count = size_t(state.range(0));
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (size_t i = 0; i < count; ++i) {
    Vec3 from(Street(r.Range(0, kBlocks)), 1.5f, r.Range(-kCity / 2, kCity / 2));
    if (i & 1) std::swap(from.x, from.z);
    float a = r.Range(0.0f, 6.2831853f);
    rays.push_back({from, Vec3(std::cos(a), r.Range(-0.3f, 0.1f), std::sin(a))});
  }
  size_t i = 0;
  for (auto _ : state) {
    auto& ray = rays[i++ % count];
    benchmark::DoNotOptimize(p.Raycast(ray.first, ray.second, 100, AllLayersExcept(10)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast)->ArgName("rays")->Arg(1)->Arg(4096);

// A crowd of soldiers on the "Enemy" layer, each a character mover with a kinematic trigger body for
// hits, at the same density whatever their number; their behaviours take no trigger reports. In step,
// they march in a grid (2 units apart, so movers do not touch while each hit volume overlaps its
// neighbours'); wandering, they turn at random and bump into each other. The cost per soldier must stay
// flat as the crowd grows.
class SoldierWalk : public Behaviour {
 public:
  HC_FIELDS(SoldierWalk)
  bool wander = false;
  Vec3 heading{1, 0, 0};
  void FixedUpdate() override {
    Random& r = world().random();
    if (wander && r.Value() < 0.02f) {
      float a = r.Range(0.0f, 6.2831853f);
      heading = Vec3(std::cos(a), 0, std::sin(a));
    }
    object().GetBehaviour<CharacterController>()->Move(heading * (1.5f * world().time().deltaTime));
  }
};

void SoldierCrowd(benchmark::State& state, bool wander) {
  const int n = int(state.range(0));
  World world(WorldOptions{42});
  SceneObject* ground = world.CreateObject("Ground");
  ground->SetLayer(7);
  ground->SetPosition({0, -0.5f, 0});
  const int row = int(std::ceil(std::sqrt(float(n))));
  const float side = float(row) * 2.0f;
  ground->AddBehaviour<BoxCollider>()->size = {side * 3 + 40, 1, side * 3 + 40};
  Random& r = world.random();
  for (int i = 0; i < n; ++i) {
    SceneObject* s = world.CreateObject("Soldier");
    s->SetLayer(9);
    Vec3 at = wander ? Vec3(r.Range(-side / 2, side / 2), 1.1f, r.Range(-side / 2, side / 2))
                     : Vec3(float(i % row) * 2.0f - side / 2, 1.1f, float(i / row) * 2.0f - side / 2);
    s->SetPosition(at);
    s->AddBehaviour<CharacterController>();
    SceneObject* hitBox = world.CreateObject("HitBox", s);
    hitBox->SetLayer(9);
    hitBox->AddBehaviour<Rigidbody>()->isKinematic = true;
    auto* t = hitBox->AddBehaviour<CapsuleCollider>();
    t->isTrigger = true;
    t->radius = 1.1f;
    t->height = 2.2f;
    s->AddBehaviour<SoldierWalk>()->wander = wander;
  }
  for (int i = 0; i < 50; ++i) world.Tick(0.02f);
  long long before = gAllocations.load();
  for (auto _ : state) world.Tick(0.02f);
  state.counters["allocs/frame"] = double(gAllocations.load() - before) / double(state.iterations());
  state.counters["per soldier"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_SoldiersMarching(benchmark::State& state) { SoldierCrowd(state, false); }
void BM_SoldiersWandering(benchmark::State& state) { SoldierCrowd(state, true); }
BENCHMARK(BM_SoldiersMarching)->ArgName("soldiers")->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoldiersWandering)->ArgName("soldiers")->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
