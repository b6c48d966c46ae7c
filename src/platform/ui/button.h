#pragma once
// Buttons: run their onClick handlers when clicked while interactable.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace hc {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;
  HC_FIELDS_BASE(Button, Selectable, onClick)

  void OnPointerClick(PointerEventData& e) override;
  // A click from code (as if tapped), honouring interactable.
  void Press();
};

}  // namespace hc
