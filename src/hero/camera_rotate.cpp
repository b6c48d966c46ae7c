#include "hero/camera_rotate.h"

#include "hero/camera_follow_target.h"
#include "platform/behaviour_registry.h"
#include "platform/input/input.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CameraRotate);

void CameraRotate::Start() {
  // The HUD is a template shared by the scenes; the target belongs to the scene it is placed in.
  if (!cameraFollow) cameraFollow = Handle<CameraFollowTarget>(world().FindObjectOfType<CameraFollowTarget>());
}

void CameraRotate::Turn(Vec2 d) {
  if (!cameraFollow) cameraFollow = Handle<CameraFollowTarget>(world().FindObjectOfType<CameraFollowTarget>());
  if (CameraFollowTarget* target = cameraFollow.get()) target->CameraRotate(d.x * kDragScale, d.y * kDragScale);
}

void CameraRotate::OnDrag(PointerEventData& e) { Turn(e.delta); }

void CameraRotate::Update() {
  const Input& in = world().Service<Input>();
  const Vec3 m = in.mousePosition();
  const Vec2 at{m.x, m.y};
  const bool held = in.GetMouseButton(1);
  if (held && turning_ && (at.x != lastMouse_.x || at.y != lastMouse_.y)) Turn(at - lastMouse_);
  turning_ = held;
  lastMouse_ = at;
}

}  // namespace hc
