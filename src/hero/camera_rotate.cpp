#include "hero/camera_rotate.h"

#include "hero/camera_follow_target.h"
#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CameraRotate);

void CameraRotate::Start() {
  // The HUD is a template shared by the scenes; the target belongs to the scene it is placed in.
  if (!cameraFollow) cameraFollow = Handle<CameraFollowTarget>(world().FindObjectOfType<CameraFollowTarget>());
}

void CameraRotate::OnDrag(PointerEventData& e) {
  if (!cameraFollow) cameraFollow = Handle<CameraFollowTarget>(world().FindObjectOfType<CameraFollowTarget>());
  if (CameraFollowTarget* target = cameraFollow.get()) target->CameraRotate(e.delta.x * kDragScale, e.delta.y * kDragScale);
}

}  // namespace hc
