/*
 * Aims an object with LookAt and keeps only the resulting yaw, written at once with pitch and roll
 * at 0 or handed to the tween service.
 */
#include "core/pos_look_at.h"

#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {

float PosLookAt::YawTowards(SceneObject& object, const Vec3& point) {
  // The object is really turned to measure the yaw, then put back, so its rotation is unchanged on
  // return.
  Quat saved = object.rotation();
  object.LookAt(point);
  float yaw = object.eulerAngles().y;
  object.SetRotation(saved);
  return yaw;
}

void PosLookAt::RotationAt(SceneObject& object, const Vec3& point) {
  object.LookAt(point);
  object.SetEulerAngles(Vec3{0, object.eulerAngles().y, 0});
}

void PosLookAt::RotationAt(SceneObject& object, const SceneObject& target) { RotationAt(object, target.position()); }

void PosLookAt::RotationAt(SceneObject& object, const SceneObject& target, float time) {
  float yaw = YawTowards(object, target.position());
  // Pitch and roll go to 0 along the way, so the object ends upright.
  object.world().Service<Tweens>().Rotate(object, Vec3{0, yaw, 0}, time).SetEase(Ease::Linear);
}

}  // namespace hc
