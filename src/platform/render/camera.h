#pragma once
// Cameras: a perspective view along the object's forward axis (+Z), up along its +Y. The aspect ratio is
// the screen's (see Screen), or the target texture's for a camera drawing into one. Screen points are pixels with the origin at the bottom-left; viewport points
// run 0..1 across the screen; the z of a projected point is its signed distance along the view axis, so a
// point behind the camera has a negative z (its x and y are then mirrored through the centre, as a
// projection through the eye gives).
#include <array>
#include <string>

#include "platform/behaviour.h"
#include "platform/render/bounds.h"
#include "platform/render/ray.h"

namespace hc {

class World;

// Six inward-facing planes (normal, offset): a point p is inside a plane when dot(n, p) + d >= 0.
struct Frustum {
  std::array<Vec4, 6> planes{};
  bool Intersects(const Bounds& b) const;
  // Intersects, told apart from lying wholly within every plane; Outside exactly when Intersects is false.
  enum class Overlap { Outside, Partly, Inside };
  Overlap Classify(const Bounds& b) const {
    unsigned planes = kAllPlanes;
    return Classify(b, planes);
  }
  // The same tests on the planes whose bits are set in `planes` (bit i: planes[i]), for a box known to lie
  // wholly within the others. Classify clears the bits of the planes the box lies wholly within.
  static constexpr unsigned kAllPlanes = 0x3f;
  bool Intersects(const Bounds& b, unsigned planes) const;
  Overlap Classify(const Bounds& b, unsigned& planes) const;
  bool Contains(const Vec3& p) const;
};

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;             // drawing order among cameras: lower first
  int cullingMask = -1;        // layers this camera sees (bit per layer)
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  // A camera with a target texture draws into a picture of that name and size (what raw images show,
  // such as the menu's hero preview) instead of onto the screen; its pixel size is the picture's.
  std::string targetTexture;
  Vec2 targetSize{512, 512};
  HC_FIELDS(Camera, fieldOfView, nearClipPlane, farClipPlane, depth, cullingMask, backgroundColor, targetTexture,
            targetSize)
  // Where the picture is drawn from, off the camera's place, in its own axes (a shake of the view). Only the
  // drawing sees it: aiming, the screen's points and rays keep to the camera's own place.
  Vec3 drawnOffset{0, 0, 0};

  // The first enabled camera whose object is tagged "MainCamera" (null if none), in the current world.
  static Camera* main();
  static Camera* main(World& world);

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // (x, y) in pixels, z = distance along the view axis in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  // From the near plane, through the pixel; the direction is unit length.
  Ray ScreenPointToRay(const Vec2& screen) const;
  Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2(screen)); }
  Ray ViewportPointToRay(const Vec2& viewport) const;
  Ray ViewportPointToRay(const Vec3& viewport) const { return ViewportPointToRay(Vec2(viewport)); }

  // Point in the camera's view space: x right, y up, z forward.
  Vec3 WorldToView(const Vec3& world) const;
  Frustum frustum() const;
  // Matrices for an OpenGL client (eye looking down -Z; clip space -1..1).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float TanHalfFov() const;
};

}  // namespace hc
