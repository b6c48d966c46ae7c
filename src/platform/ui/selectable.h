#pragma once
// Selectables: controls the player can operate (buttons, sliders). A control is interactable when its own
// flag is set, it is enabled on an active object and every canvas group above allows interaction. Its
// target graphic (the graphic on its own object unless set) is tinted by state: normal, pressed or
// disabled colour, times colorMultiplier.
#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace hc {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  Handle<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
  Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
  Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 0.5f};
  float colorMultiplier = 1;
  HC_FIELDS(Selectable, interactable, targetGraphic, normalColor, highlightedColor, pressedColor, disabledColor,
            colorMultiplier)

  bool IsInteractable() const;
  void SetInteractable(bool on);
  bool isPressed() const { return pressed_; }
  // The tint for the current state.
  Color CurrentTransitionColor() const;

  void Awake() override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  void LateUpdate() override { ApplyTint(); }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void ApplyTint();
  bool pressed_ = false;
};

}  // namespace hc
