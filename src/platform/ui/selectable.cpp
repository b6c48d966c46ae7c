/*
 * Keeps a control's pressed flag and pushes the matching colour to its target graphic. State
 * changes made here tint at once, and LateUpdate tints again, which picks up changes made
 * elsewhere, such as a canvas group above or a directly written flag.
 */
#include "platform/ui/selectable.h"

#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas_group.h"

namespace hc {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(object());
}

void Selectable::SetInteractable(bool on) {
  interactable = on;
  if (!on) pressed_ = false;
  ApplyTint();
}

Color Selectable::CurrentTransitionColor() const {
  Color c = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  return {c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier};
}

void Selectable::ApplyTint() {
  if (Graphic* g = targetGraphic.get()) g->SetTint(CurrentTransitionColor());
}

void Selectable::Awake() {
  // A graphic set in content wins; if none is found either, ApplyTint does nothing.
  if (targetGraphic.IsNull())
    if (Graphic* g = object().GetBehaviour<Graphic>()) targetGraphic = Handle<Graphic>(g);
}

void Selectable::OnDisable() {
  // Without this, a control disabled in mid-press would still count as pressed when enabled again.
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

HC_REGISTER_BEHAVIOUR(Selectable);

}  // namespace hc
