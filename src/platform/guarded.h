#pragma once
// Calls into behaviours from the engine: a fault in one behaviour is logged and the frame goes on, as
// players expect of a running game.
#include <exception>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace hc {

template <class F>
void Guarded(Behaviour* b, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log::Error("{} of {} on \"{}\" failed: {}", what, b->TypeName(), b->object().name(), e.what());
  }
}

}  // namespace hc
