/*
 * Turns pointer clicks and calls from code into one onClick event, guarded by IsInteractable().
 */
#include "platform/ui/button.h"

#include "platform/behaviour_registry.h"

namespace hc {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

HC_REGISTER_BEHAVIOUR(Button);

}  // namespace hc
