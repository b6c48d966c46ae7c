#pragma once
// The start marker of a race run: when the hero walks or flies into it, the run's cut-in and checkpoints
// come on, the marker goes, and the game holds for the 2 s cut-in.
#include "platform/behaviour.h"

namespace hc {

class RaceStart : public Behaviour {
 public:
  HC_FIELDS(RaceStart)
  HC_CONTENT_KEY("MessionStartItem")

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hc
