/*
 * Registers a marker that holds only data, for others to read.
 */
#include "city/target_marker.h"

#include "platform/behaviour_registry.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(TargetMarker);

}  // namespace hc
