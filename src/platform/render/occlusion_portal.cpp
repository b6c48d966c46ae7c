/*
 * Registers the OcclusionPortal behaviour, which is plain data without logic here.
 */
#include "platform/render/occlusion_portal.h"

#include "platform/behaviour_registry.h"

namespace hc {
HC_REGISTER_BEHAVIOUR(OcclusionPortal);
}  // namespace hc
