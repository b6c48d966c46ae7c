/*
 * Keeps a lane supplied with cars through an endless sequence that tries one spawn per round. The
 * limit is read from the number of children under "Car", so no separate list has to be kept in
 * step with cars that go.
 */
#include "city/lane_car_spawner.h"

#include "city/lane_route.h"
#include "city/traffic_car.h"
#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(LaneCarSpawner);

void LaneCarSpawner::OnEnable() { StartSequence(Spawning()); }

Sequence LaneCarSpawner::Spawning() {
  // Neighbouring lanes do not all work in the same frame.
  co_await WaitSeconds(float(object().siblingIndex()) * 0.01f);
  if (!CheckRoute(object(), object().Find("_01"), "lane")) co_return;
  for (;;) {
    SpawnOnce();
    co_await WaitSeconds(5);
  }
}

SceneObject* LaneCarSpawner::SpawnOnce() {
  SceneObject* lane = object().Find("_01");
  SceneObject* cars = object().Find("Car");
  if (!lane || !cars || Car.empty() || !Car[0].get()) return nullptr;
  int at = FindSpawnPoint(*lane, 0, cars->childCount() < kMostCars);
  if (at < 0) return nullptr;
  SceneObject* car = world().Clone(*Car[0].get(), lane->GetChild(at)->position(), Quat(1, 0, 0, 0), cars);
  // The car starts on waypoint `at` and is given that same index; its own FixedUpdate finds it
  // reached and moves on. On a lane of 6, a car born at 4 heads for 5 and then wraps to 0.
  if (auto* drive = car->GetBehaviour<OLDTRAFFIC::TrafficCar>()) {
    drive->moveIndex = at;
    drive->move = lane->handle();
  }
  return car;
}

}  // namespace hc
