#pragma once
// Marks the object that holds the scripted mission levels' content: outside MISSION_GAME it switches that
// object off at creation, so none of the level scripts, hints or groups wakes in the other modes.
#include "platform/behaviour.h"

namespace hc {

class MissionLevelsRoot : public Behaviour {
 public:
  HC_FIELDS(MissionLevelsRoot)
  HC_CONTENT_KEY("FreeModeConfig")

  void Awake() override;
};

}  // namespace hc
