#pragma once
// Sliders: a value between minValue and maxValue set by pressing or dragging along the slider's
// rectangle (left to right, or bottom to top), or from code with SetValue. Listeners of onValueChanged
// hear every change of value. The optional fill rectangle is stretched and the handle placed to match.
// Write the value through SetValue (or SetValueWithoutNotify); `value` is public for authoring.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace hc {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
std::span<const EnumName<SliderDirection>> EnumNames(SliderDirection);

class Slider : public Selectable, public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  SliderDirection direction = SliderDirection::LeftToRight;
  ObjectRef fillRect;
  ObjectRef handleRect;
  UIEvent<float> onValueChanged;
  HC_FIELDS_BASE(Slider, Selectable, minValue, maxValue, wholeNumbers, value, direction, fillRect, handleRect,
                 onValueChanged)

  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  void Awake() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  bool UsesDragThreshold() const override { return false; }  // the value follows the finger at once

 private:
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(const Vec2& screenPoint);
};

}  // namespace hc
