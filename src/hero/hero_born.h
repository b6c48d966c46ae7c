#pragma once
// The hero's place in a scene. Scenes are shared by both hero builds, so they mark where the hero stands and
// this brings in the build the configuration selects (`isHulk`) when the scene wakes; the marker then goes.
// A scene that already holds a hero keeps it.
#include "platform/behaviour.h"

namespace hc {

class HeroBorn : public Behaviour {
 public:
  HC_FIELDS(HeroBorn, height)

  float height = 1.1f;  // the hero's pivot above the marker (the marker lies on the ground)

  void Awake() override;
};

// Brings the configured hero in at `spot` (raised by `height`) unless the world has one, and points what the
// scene's behaviours held of `spot` at the hero; returns the hero or null.
SceneObject* PlaceConfiguredHero(World& world, const SceneObject& spot, float height);

}  // namespace hc
