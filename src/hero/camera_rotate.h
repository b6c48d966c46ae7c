#pragma once
// The screen area whose drags turn the view: each drag event hands the pointer's movement, scaled down, to
// the camera target.
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/ui/pointer_events.h"

namespace hc {

class CameraFollowTarget;

class CameraRotate : public Behaviour, public IDragHandler {
 public:
  Handle<CameraFollowTarget> cameraFollow;
  HC_FIELDS(CameraRotate, cameraFollow)

  // Degrees of turn input per pixel of drag.
  static constexpr float kDragScale = 0.1f;
  // Turn input a second with the controller's right stick pushed all the way: sideways about 120 degrees
  // of view a second, up and down 60 (the turn's own scales); handed on in pieces of at least kStickPiece.
  static constexpr Vec2 kStickTurnPerSecond{26.7f, 60};
  static constexpr float kStickPiece = 0.25f;

  void Start() override;
  // A drag of the mouse with its right button held turns the view as a drag on the free screen does,
  // wherever the pointer is (over buttons too); so does the controller's right stick ("Look" axes).
  void Update() override;
  void OnDrag(PointerEventData& e) override;

 private:
  void Turn(Vec2 pixels);
  bool turning_ = false;
  Vec2 lastMouse_{0, 0};
  Vec2 stickTurn_{0, 0};
};

}  // namespace hc
