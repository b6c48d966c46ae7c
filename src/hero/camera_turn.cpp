/*
 * Turns one drag into new view angles, written back to the caller through ViewTurn's references,
 * and one step of the main camera's field of view.
 */
#include "hero/camera_turn.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

void TurnView(World& world, SceneObject& view, const Vec3& slerpRotate, ViewTurn turn, float dx, float dy) {
  // Each axis is tested alone: (3, 0.1) turns the yaw by 13.5 degrees without the laser and leaves
  // the pitch.
  if (std::fabs(dx) < kTurnDeadZone) dx = 0;
  if (std::fabs(dy) < kTurnDeadZone) dy = 0;
  const bool laser = GameManager::Instance()->IsLayzer();
  turn.rotateY += dx * (laser ? kLaserYawPerDrag : kYawPerDrag);
  turn.rotateX = std::clamp(turn.rotateX + dy * float(turn.reverse), turn.rotateXmin.x, turn.rotateXmin.y);
  float fov = kViewFov;
  if (!turn.heroFlies && turn.rotateX < turn.rotateXmin.x + kLowPitchBand) fov = turn.rotateX + kLowFovBase;
  // Covers a tenth of the remaining way per call: from 40 toward 30 it goes to 39, then 38.1.
  if (Camera* cam = Camera::main(world)) cam->fieldOfView += (fov - cam->fieldOfView) * kFovStep;
  view.SetEulerAngles(slerpRotate + Vec3(turn.rotateX, turn.rotateY, 0));
}

}  // namespace hc
