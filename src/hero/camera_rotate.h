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

  void Start() override;
  void OnDrag(PointerEventData& e) override;
};

}  // namespace hc
