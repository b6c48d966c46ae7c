/*
 * Converts world positions into screen offsets measured from the screen's centre, giving (0, 0)
 * when there is no camera or the point is out of view; a point exactly at the centre gives the
 * same result.
 */
#include "core/crosshair_coordinates.h"

#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene_object.h"

namespace hc {

Vec2 CrosshairCoordinates::Reposition(SceneObject* target, const Vec3& offSet, const Vec2& area, float of) {
  if (!target) return {0, 0};
  Camera* cam = Camera::main(target->world());
  if (!cam) return {0, 0};
  Vec3 p = target->position() + offSet;
  Vec3 s = cam->WorldToScreenPoint(p);
  Vec3 v = cam->WorldToViewportPoint(p);
  if (v.z < 0) return {0, 0};
  // The area is a fraction of the view: a height of 0.2 keeps points from 0.1 to 0.9.
  if (v.y > 1 - area.y / 2 || v.y < area.y / 2) return {0, 0};
  if (v.x < area.x / 2 || v.x > 1 - area.x / 2) return {0, 0};
  const Screen& screen = target->world().Service<Screen>();
  // On a 720-high screen, s.y = 500 with of = 100 gives 500 + (100 - 720) / 2 = 190.
  return {s.x - static_cast<float>(screen.width() / 2), s.y + (of - static_cast<float>(screen.height())) / 2};
}

namespace {
// The point as seen by the given camera: the target's own world's camera, never another world's.
Vec2 CentredScreenPoint(Camera* cam, const Vec3& point) {
  if (!cam) return {0, 0};
  Vec3 v = cam->WorldToViewportPoint(point);
  if (v.z < 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return {0, 0};
  Vec3 s = cam->WorldToScreenPoint(point);
  const Screen& screen = cam->world().Service<Screen>();
  return {s.x - static_cast<float>(screen.width() / 2), s.y - static_cast<float>(screen.height() / 2)};
}
}  // namespace

Vec2 CrosshairCoordinates::Reposition(SceneObject* target) {
  if (!target) return {0, 0};
  return CentredScreenPoint(Camera::main(target->world()), target->position());
}

// A bare point carries no world, so the default main camera is used.
Vec2 CrosshairCoordinates::Reposition(const Vec3& point) { return CentredScreenPoint(Camera::main(), point); }

}  // namespace hc
