#pragma once
// One traffic lane: every 5 s it spawns a car from Car[0] just outside the camera's view on its lane
// (the "_01" child's waypoints), under its "Car" child, and keeps at most three cars there.
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

class LaneCarSpawner : public Behaviour {
 public:
  static constexpr size_t kMostCars = 3;

  float m_Radius = 76.1f;  // the editor's marker
  ObjectRef bornTraffic;   // not used by the spawning
  std::vector<ObjectRef> Car;
  HC_FIELDS(LaneCarSpawner, m_Radius, bornTraffic, Car)
  HC_CONTENT_KEY("TrafficSystem_Car")

  // The loop starts whenever the lane is switched on, not only at creation: the population switches
  // and the streaming turn lanes off and on, and a loop stopped by that must come back with the lane.
  void OnEnable() override;
  Sequence Spawning();
  // One spawning round: the new car, or null.
  SceneObject* SpawnOnce();
};

}  // namespace hc
