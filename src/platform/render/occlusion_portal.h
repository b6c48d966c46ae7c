#pragma once
// A doorway that the client's occlusion culling treats as see-through while open.
#include "platform/behaviour.h"

namespace hc {

class OcclusionPortal : public Behaviour {
 public:
  bool open = true;
  HC_FIELDS(OcclusionPortal, open)
};

}  // namespace hc
