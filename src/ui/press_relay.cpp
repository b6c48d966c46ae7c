/*
 * Registers the press-and-release control, whose handlers are inline in its header.
 */
#include "ui/press_relay.h"

#include "platform/behaviour_registry.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(PressRelay);

}  // namespace hc
