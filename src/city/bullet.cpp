/*
 * Books the object's retirement on every enabling, so a reused clone gets its term anew.
 */
#include "city/bullet.h"

#include "core/pooled_clone.h"
#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(Bullet);

void Bullet::OnEnable() { RetireObject(object(), kLife); }

}  // namespace hc
