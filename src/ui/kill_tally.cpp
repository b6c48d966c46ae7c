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
  for (const ObjectRef& seen : alive_)
    if (SceneObject* o = seen.get(); o && HitPoints(*o) <= 0) ++kills_;
  alive_.clear();
  for (SceneObject* o : world.FindAllWithTag("Enemy"))
    if (!o->pendingDestroy() && o->GetBehaviourInChildren<IBeDamage>() && HitPoints(*o) > 0) alive_.push_back(o->handle());
}

}  // namespace hc
