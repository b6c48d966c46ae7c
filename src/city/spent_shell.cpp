/*
 * Asks for the object's retirement at each enable, so one reused from the pool is scheduled
 * afresh.
 */
#include "city/spent_shell.h"

#include "core/pooled_clone.h"
#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SpentShell);

void SpentShell::OnEnable() { RetireObject(object(), kLife); }

}  // namespace hc
