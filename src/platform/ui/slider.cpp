/*
 * Turns pointer positions into a value, and the value into anchors for the fill and handle. A
 * press or drag becomes a 0..1 fraction along the slider's rectangle, is scaled to the value range
 * and goes to SetValue, which clamps, updates the visuals and only then notifies.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace hc {

std::span<const EnumName<SliderDirection>> EnumNames(SliderDirection) {
  static const EnumName<SliderDirection> names[] = {{"LeftToRight", SliderDirection::LeftToRight},
                                                    {"RightToLeft", SliderDirection::RightToLeft},
                                                    {"BottomToTop", SliderDirection::BottomToTop},
                                                    {"TopToBottom", SliderDirection::TopToBottom}};
  return names;
}

float Slider::Clamp(float v) const {
  // The limits may be given in reverse, while std::clamp requires lo <= hi.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // Comparisons with NaN are false, so std::clamp would let it through.
  if (!(v == v)) v = lo;  // NaN
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Reversed limits work too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float old = value;
  SetValueWithoutNotify(v);
  // Compares the stored values, not the request: at a maximum of 1, SetValue(5) stores 1 again and
  // stays silent.
  if (value != old) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = (direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom) ? 1 : 0;
  if (SceneObject* f = fillRect.get())
    if (RectTransform* rt = f->GetBehaviour<RectTransform>()) {
      // Only the sliding axis is touched. For RightToLeft at t = 0.3 the fill spans 0.7..1 and the
      // handle sits at 0.7.
      rt->anchorMin[axis] = reverse ? 1 - t : 0;
      rt->anchorMax[axis] = reverse ? 1 : t;
    }
  if (SceneObject* h = handleRect.get())
    if (RectTransform* rt = h->GetBehaviour<RectTransform>()) rt->anchorMin[axis] = rt->anchorMax[axis] = reverse ? 1 - t : t;
}

void Slider::Awake() {
  Selectable::Awake();
  // Brings the authored value into range without telling the listeners.
  value = Clamp(value);
  UpdateVisuals();
}

void Slider::SetFromPointer(const Vec2& screenPoint) {
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(object(), screenPoint, local)) return;
  Rect r = ComputeLayout(object()).rect;
  int axis = (direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom) ? 1 : 0;
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // The local point is relative to the pivot, hence the subtraction: on a width of 200 with pivot
  // 0.5, x = 50 gives (50 + 100) / 200 = 0.75, which RightToLeft turns into 0.25.
  float t = std::clamp((local[axis] - r.min()[axis]) / size, 0.0f, 1.0f);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

HC_REGISTER_BEHAVIOUR(Slider);

}  // namespace hc
