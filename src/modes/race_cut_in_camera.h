#pragma once
// The camera of a race's cut-in. When the cut-in comes on it starts where the game camera is and turns,
// over 2 s, to look at the run's first checkpoint; then the cut-in switches itself off.
#include "platform/behaviour.h"

namespace hc {

class RaceCutInCamera : public Behaviour {
 public:
  HC_FIELDS(RaceCutInCamera)
  HC_CONTENT_KEY("MessionCamerra")

  static constexpr float kTurn = 2;

  void OnEnable() override;
};

}  // namespace hc
