#pragma once
// The road-point picker of the crime-level spawner: collects the road points under `bornTraffic` and,
// twice a second, keeps `outPoint` on the point nearest the hero that no camera sees.
#include <vector>

#include "enemies/road_point.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/sequence.h"

namespace hc {

class RoadPointPicker : public Behaviour {
 public:
  ObjectRef bornTraffic;  // its descendants are the road points
  std::vector<Handle<RoadPoint>> roadList;
  ObjectRef outPoint;     // the chosen spawn point
  float m_Radius = 1;     // editor marker size
  std::vector<ObjectRef> npc;
  int count = 0;
  bool isS = false;
  HC_FIELDS(RoadPointPicker, bornTraffic, roadList, outPoint, m_Radius, npc, count, isS)
  HC_CONTENT_KEY("TrafficSystem_Enemy")

  static constexpr float kFirstPick = 1;
  static constexpr float kPickEvery = 0.5f;

  void Awake() override;
  void Start() override;
  // Collects the road points in hierarchy order (the root's own point excluded).
  void CollectRoadPoints();
  // One pass of the picking loop.
  void Pick();

 private:
  Sequence PickLoop();
};

}  // namespace hc
