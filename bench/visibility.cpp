// The per-frame visibility pass of a city: every renderer against the main camera, with the camera turning
// so renderers keep entering and leaving the view.
#include <benchmark/benchmark.h>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/world.h"

namespace {

void BM_VisibilityPass(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  hc::World world;
  for (int x = 0; x < side; ++x)
    for (int z = 0; z < side; ++z) {
      hc::SceneObject* o = world.CreateObject("building");
      o->SetPosition({x * 12.0f - side * 6.0f, 5, z * 12.0f - side * 6.0f});
      o->SetLocalScale({8, 10, 8});
      o->AddBehaviour<hc::MeshRenderer>();
    }
  hc::SceneObject* eye = world.CreateObject("Main Camera");
  eye->SetTag("MainCamera");
  eye->SetPosition({0, 20, 0});
  eye->AddBehaviour<hc::Camera>();
  for (int i = 0; i < 10; ++i) world.Tick(1.0f / 60);
  for (auto _ : state) {
    eye->Rotate(hc::Vec3{0, 1, 0}, 2.0f, hc::Space::World);
    world.Tick(1.0f / 60);
  }
  state.counters["renderers"] = side * side;
}
BENCHMARK(BM_VisibilityPass)->Arg(32)->Arg(71)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
