#pragma once
// Keeps a large scene light: the direct children of this object (the city's parts) are faded out and
// switched off when they are farther than disHide from `player`, and switched on and faded in when they
// come nearer than disShow. The checks are spread over frames: a short pause after every batch of parts
// and 3 seconds between passes.
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

class DistrictStreaming : public Behaviour {
 public:
  ObjectRef player;
  float disHide = 40;
  float disShow = 40;
  HC_FIELDS(DistrictStreaming, player, disHide, disShow)
  HC_CONTENT_KEY("DynamicLoadScene")

  void Start() override;
  Sequence Hide();
  void ObjectHide(SceneObject* part);
  void ObjectShow(SceneObject* part);

  bool IsHidden(const SceneObject* part) const;
  bool IsShown(const SceneObject* part) const;
  const std::vector<ObjectRef>& nodesList() const { return nodes; }

 private:
  float DistanceToPlayer(const SceneObject& part) const;

  std::vector<ObjectRef> nodes;
  int lodCounts = 10;
  std::vector<ObjectRef> hideObjects;
  std::vector<ObjectRef> showObjects;
};

}  // namespace hc
