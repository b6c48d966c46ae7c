#pragma once
// The crowd facility for pedestrians. A PedestrianCrowd (on a city's "NPC Factory" object) makes
// pedestrians on request: Create() clones its `pedestrian` template under its `pedestrians` parent (by
// default the sibling named "NPCs", else the top of the scene) and makes sure the clone has a navigation agent,
// a capsule collider and a PedestrianWalker. The walker sends the pedestrian between random reachable
// points of the navigation mesh around where it stands, pausing a little at each; switching the walker
// off stops the walking (a pedestrian's death does that).
#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

class PedestrianCrowd : public Behaviour {
 public:
  ObjectRef pedestrian;   // template; a plain object when unset
  ObjectRef pedestrians;  // parent of the created pedestrians
  float walkRadius = 30;
  float walkSpeed = 1.5f;
  float pauseMin = 0.5f;
  float pauseMax = 3;
  HC_FIELDS(PedestrianCrowd, pedestrian, pedestrians, walkRadius, walkSpeed, pauseMin, pauseMax)

  // One new pedestrian at the crowd's position, active and walking on its own.
  SceneObject* Create();
};

class PedestrianWalker : public Behaviour {
 public:
  float walkRadius = 30;
  float pauseMin = 0.5f;
  float pauseMax = 3;
  HC_FIELDS(PedestrianWalker, walkRadius, pauseMin, pauseMax)

  int legsStarted() const { return legs_; }
  void Update() override;

 private:
  float pause_ = 0;
  bool walking_ = false;
  int legs_ = 0;
};

}  // namespace hc
