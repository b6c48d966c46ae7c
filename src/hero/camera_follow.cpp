/*
 * Orbits a target by deriving rotation and place from the stored angles, distance and height each
 * frame. CameraRotate changes the angles; LateUpdate turns them into a position.
 */
#include "hero/camera_follow.h"

#include <algorithm>

#include "core/game_manager.h"
#include "hero/camera_turn.h"
#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CameraFollow);

void CameraFollow::Start() {
  if (SceneObject* target = fllowTarget.get()) object().SetEulerAngles(target->eulerAngles() - slerpRotate);
}

void CameraFollow::CameraRotate(Vec2 delta) {
  TurnView(world(), object(), slerpRotate, {rotateX, rotateY, rotateXmin, blockY, isFly}, delta.x, delta.y);
}

float CameraFollow::GetHorizontalAngle() const {
  const SceneObject* first = object().GetChild(0);
  return first ? first->position().y - object().position().y : 0.0f;
}

void CameraFollow::LateUpdate() {
  SceneObject* target = fllowTarget.get();
  if (!target) return;
  object().SetEulerAngles(slerpRotate + Vec3(rotateX, rotateY, 0));
  // Uses the rotation set just above; unrotated, the defaults give the target's position plus (0,
  // 1.5, -2).
  const Vec3 wanted = target->position() + kUp * height + object().rotation() * Vec3(0, 0, -distance);
  const float gap = Distance(object().position(), wanted);
  if (gap > kCatchUpDistance) {
    // Dividing by the gap makes each step fllowTime units long: a gap of 40 with fllowTime 1 gives
    // a share of 0.025, or 1 unit. The clamp prevents overshooting.
    object().SetPosition(glm::mix(object().position(), wanted, std::clamp(fllowTime / gap, 0.0f, 1.0f)));
    enterShowTime = false;
  } else {
    object().SetPosition(wanted);
  }
  if (SceneObject* blood = object().Find("BloodFile")) {
    SceneObject* hero = GameManager::Instance()->Player();
    const Vec3 heroAt = hero ? hero->position() : target->position();
    blood->LookAt(heroAt + kUp);
    // The z scale grows with the distance to the hero: 2 units give -190.
    blood->SetLocalScale({10, 10, -95 * Distance(blood->position(), heroAt)});
  }
}

}  // namespace hc
