/*
 * Registers RoadPoint as a behaviour; its visibility callbacks are defined in the class.
 */
#include "enemies/road_point.h"

#include "platform/behaviour_registry.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(RoadPoint);

}  // namespace hc
