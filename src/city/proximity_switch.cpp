/*
 * Keeps children active only near the hero, with one full pass on enable and then a slow, endless
 * round. While `play` refers to nothing, children keep the state they have.
 */
#include "city/proximity_switch.h"

#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(ProximitySwitch);

void ProximitySwitch::OnEnable() {
  SwitchAll();
  StartSequence(Switching());
}

void ProximitySwitch::SwitchAll() {
  SceneObject* hero = play.get();
  if (!hero) return;
  for (size_t i = 0; i < object().childCount(); ++i)
    if (SceneObject* child = object().GetChild(i)) child->SetActive(Distance(child->position(), hero->position()) < distance);
}

Sequence ProximitySwitch::Switching() {
  for (;;) {
    co_await WaitSeconds(5);
    // The count, the child and the hero are looked up anew at each step, since they may change
    // during the waits between children.
    for (size_t i = 0; i < object().childCount(); ++i) {
      SceneObject* child = object().GetChild(i);
      SceneObject* hero = play.get();
      if (child && hero) child->SetActive(Distance(child->position(), hero->position()) < distance);
      co_await WaitSeconds(0.05f);
    }
  }
}

}  // namespace hc
