#include "hero/camera_rotate.h"

#include <cmath>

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
  // A controller's right stick held over turns the view steadily, as a steady drag that way would. The
  // turn is handed on in pieces past the turn's dead zone, so a slight tilt turns slowly at any frame rate
  // instead of not at all.
  const Vec2 look{in.GetAxisRaw("Look Horizontal"), in.GetAxisRaw("Look Vertical")};
  if (look.x == 0 && look.y == 0) {
    stickTurn_ = {0, 0};
    return;
  }
  stickTurn_ += look * kStickTurnPerSecond * world().time().deltaTime;
  Vec2 now{0, 0};
  for (int k = 0; k < 2; ++k)
    if (std::abs(stickTurn_[k]) >= kStickPiece) {
      now[k] = stickTurn_[k];
      stickTurn_[k] = 0;
    }
  if (now != Vec2{0, 0}) Turn(now / kDragScale);
}

}  // namespace hc
