#pragma once
// The root of the city's population: in a siege it switches off its children "Traffic_NPC" and
// "Traffic_Car", so no traffic, walkers or crowds are in the city.
#include "platform/behaviour.h"

namespace hc {

class PopulationRoot : public Behaviour {
 public:
  HC_FIELDS(PopulationRoot)
  HC_CONTENT_KEY("AiBornCenter")
  // At the first frame, once the hero has set the game mode up.
  void Start() override;
};

}  // namespace hc
