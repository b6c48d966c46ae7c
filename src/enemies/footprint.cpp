#include "enemies/footprint.h"

#include <algorithm>

#include "enemies/game_tags.h"
#include "enemies/damageable.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(Footprint);

void Footprint::Awake() { StartSequence(Stamp()); }

Sequence Footprint::Stamp() {
  co_await WaitSeconds(kCrushSeconds);
  crushing_ = false;
  if (auto* box = object().GetBehaviour<BoxCollider>()) box->SetEnabled(false);
  world().Destroy(&object(), kRemoveAfter);
}

void Footprint::OnTriggerEnter(Collider& other) {
  if (!crushing_) return;
  SceneObject& o = other.object();
  if (!o.CompareTag(Tags::Car) && !o.CompareTag(Tags::Enemy)) return;
  // A body with two volumes (a soldier's trigger and solid box) is crushed once.
  ObjectRef ref = o.handle();
  if (std::find(crushed_.begin(), crushed_.end(), ref) != crushed_.end()) return;
  crushed_.push_back(ref);
  // The car park's cars are scenery tagged as cars: stepped on, they take nothing.
  if (o.TakesMessage(kBeAttack)) o.SendMessage(kBeAttack, diamage);
}

}  // namespace hc
