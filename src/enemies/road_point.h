#pragma once
// A spawn point on a road. It knows whether a camera currently sees it (its renderer's visibility), so
// spawners can bring enemies in out of view.
#include "platform/behaviour.h"

namespace hc {

class RoadPoint : public Behaviour {
 public:
  bool isBeLook = false;
  HC_FIELDS(RoadPoint, isBeLook)

  void OnBecameVisible() override { isBeLook = true; }
  void OnBecameInvisible() override { isBeLook = false; }
};

}  // namespace hc
