#include "city/bullet.h"

#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(Bullet);

void Bullet::Awake() { world().Destroy(&object(), kLife); }

}  // namespace hc
