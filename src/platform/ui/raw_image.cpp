/*
 * Registers the RawImage behaviour, whose fields all live in its header.
 */
#include "platform/ui/raw_image.h"

#include "platform/behaviour_registry.h"

namespace hc {
HC_REGISTER_BEHAVIOUR(RawImage);
}  // namespace hc
