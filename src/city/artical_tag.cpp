/*
 * Registers ArticalTag with the behaviour registry; the component itself holds only data.
 */
#include "city/artical_tag.h"

#include "platform/behaviour_registry.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(ArticalTag);

}  // namespace hc
