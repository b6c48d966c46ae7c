/*
 * Turns one finger's press and drag into a stick value from -1 to 1 per axis and moves the handle
 * to match. OnPointerDown claims the finger, and Update sends the value to onValue on each call,
 * including zero after release.
 */
#include "platform/ui/joystick.h"

#include <algorithm>

#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace hc {

float Joystick::effectiveRadius() const {
  if (radius > 0) return radius;
  Rect r = ComputeLayout(object()).rect;
  float half = std::min(r.width, r.height) * 0.5f;
  // Never zero, because MoveTo divides by it.
  return half > 0 ? half : 1.0f;
}

void Joystick::MoveTo(const Vec2& screenPoint) {
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(object(), screenPoint, local)) return;
  Vec2 offset = local - ComputeLayout(object()).rect.center();
  float r = effectiveRadius();
  float len = glm::length(offset);
  // With radius 50, an offset of (100, 0) is pulled in to (50, 0), giving (1, 0).
  if (len > r) offset *= r / len;
  value_ = offset / r;
  value_ = glm::clamp(value_, Vec2{-1, -1}, Vec2{1, 1});
  if (SceneObject* h = handle.get()) {
    Vec3 lp = h->localPosition();
    h->SetLocalPosition({offset.x, offset.y, lp.z});
  }
}

void Joystick::Release() {
  held_ = false;
  value_ = {0, 0};
  if (SceneObject* h = handle.get()) {
    Vec3 lp = h->localPosition();
    h->SetLocalPosition({0, 0, lp.z});
  }
}

void Joystick::OnPointerDown(PointerEventData& e) {
  // A second finger can't take over a held stick.
  if (held_ && pointerId_ != e.pointerId) return;
  held_ = true;
  pointerId_ = e.pointerId;
  MoveTo(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
  if (held_ && e.pointerId == pointerId_) MoveTo(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
  if (held_ && e.pointerId == pointerId_) Release();
}

// The event system skips disabled behaviours, so the lift wouldn't arrive and the stick would stay
// held.
void Joystick::OnDisable() { Release(); }

void Joystick::Update() { onValue.Invoke(value_); }

HC_REGISTER_BEHAVIOUR(Joystick);

}  // namespace hc
