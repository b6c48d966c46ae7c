#pragma once
// A control that reports the press and the release of a finger (a fire button held down), where a button
// only reports the click.
#include "platform/behaviour.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace hc {

class PressRelay : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  UIEvent<> onDown;
  UIEvent<> onUp;
  HC_FIELDS(PressRelay, onDown, onUp)

  void OnPointerDown(PointerEventData&) override { onDown.Invoke(); }
  void OnPointerUp(PointerEventData&) override { onUp.Invoke(); }
};

}  // namespace hc
