#include "ui/kill_tally.h"

#include "enemies/i_be_damage.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

namespace {
int HitPoints(SceneObject& o) {
  IBeDamage* body = o.GetBehaviourInChildren<IBeDamage>();
  return body ? body->GetHP() : 0;
}
}  // namespace

void KillTally::Observe(World& world) {
  // A passer-by streamed out with the district it walks in is switched off and reads no hit points: it
  // left alive, so only one still in the world counts as killed.
  for (const ObjectRef& seen : alive_)
    if (SceneObject* o = seen.get(); o && o->activeInHierarchy() && HitPoints(*o) <= 0) ++kills_;
  alive_.clear();
  for (SceneObject* o : world.FindAllWithTag("Enemy"))
    if (!o->pendingDestroy() && o->activeInHierarchy() && o->GetBehaviourInChildren<IBeDamage>() && HitPoints(*o) > 0)
      alive_.push_back(o->handle());
}

}  // namespace hc
