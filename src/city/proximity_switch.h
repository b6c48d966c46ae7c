#pragma once
// Switches a group of the city by distance to the hero: every 5 s it visits its children in order, one
// every 0.05 s, and makes each active exactly when it is closer than `distance` to `play`. When it starts
// it switches them all at once: a city loads with its whole population switched on, and the 761 lanes of a
// 4 km city would otherwise all drive their cars for the 40 s the first round takes.
#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

class ProximitySwitch : public Behaviour {
 public:
  float distance = 0;
  ObjectRef play;  // the hero
  HC_FIELDS(ProximitySwitch, distance, play)
  HC_CONTENT_KEY("BornNpcPos")

  // The loop starts whenever the group is switched on (a group switched off and on again resumes).
  void OnEnable() override;
  Sequence Switching();
  void SwitchAll();
};

}  // namespace hc
