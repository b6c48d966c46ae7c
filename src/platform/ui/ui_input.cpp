/*
 * Drains the queued pointer events into the EventSystem; events pushed while routing wait for the
 * next frame.
 */
#include "platform/ui/ui_input.h"

#include "platform/ui/event_system.h"

namespace hc {

void UIInput::BeginFrame() {
  if (queue_.empty()) return;
  std::vector<PointerInput> batch;
  batch.swap(queue_);
  EventSystem& events = world_.Service<EventSystem>();
  for (const PointerInput& in : batch) events.Route(in);
}

}  // namespace hc
