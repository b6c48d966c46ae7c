/*
 * Projects points between world, view, viewport and screen space for a perspective camera, and
 * builds the culling planes and the matrices for drawing. Conversions chain through viewport
 * space, with position and rotation read from the scene object on each call. The field of view and
 * aspect feed the projections, the planes and the matrix alike, so what is drawn, culled and
 * picked agrees. Cameras register with the world's render system on waking, and each enable or
 * disable raises a version there that invalidates the remembered main camera.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/behaviour_registry.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

namespace {
// Keeps the division through the eye finite for points on the camera's own plane.
float SafeDepth(float z) {
  constexpr float kMin = 1e-6f;
  if (std::fabs(z) >= kMin) return z;
  // Keeps the sign, so a point just behind the eye still mirrors; exactly 0 counts as in front.
  return z < 0 ? -kMin : kMin;
}
}  // namespace

bool Frustum::Contains(const Vec3& p) const {
  for (const Vec4& pl : planes)
    if (pl.x * p.x + pl.y * p.y + pl.z * p.z + pl.w < 0) return false;
  return true;
}

namespace {
// A plane's signed distance to a box's centre, and how far the box reaches across it: one sum for every
// test, so the tests never disagree about a box at the edge.
struct PlaneGap {
  float centre, reach;
};
// The reach is the box's half size projected on the normal: for normal (0, 0, 1) and half size (1,
// 2, 3) it is 3. Normals need not be unit length, since both numbers scale alike and callers only
// compare signs.
PlaneGap GapTo(const Vec4& pl, const Vec3& c, const Vec3& e) {
  return {pl.x * c.x + pl.y * c.y + pl.z * c.z + pl.w, std::fabs(pl.x) * e.x + std::fabs(pl.y) * e.y + std::fabs(pl.z) * e.z};
}
}  // namespace

// Conservative: a box is rejected only when it lies wholly beyond one single plane, so one near a
// corner of the view can pass while outside it.
bool Frustum::Intersects(const Bounds& b) const {
  const Vec3 c = b.center, e = b.extents();
  for (const Vec4& pl : planes) {
    const PlaneGap g = GapTo(pl, c, e);
    if (g.centre + g.reach < 0) return false;
  }
  return true;
}

bool Frustum::Intersects(const Bounds& b, unsigned planesToTest) const {
  const Vec3 c = b.center, e = b.extents();
  for (size_t i = 0; i < planes.size(); ++i) {
    if ((planesToTest & (1u << i)) == 0) continue;
    const PlaneGap g = GapTo(planes[i], c, e);
    if (g.centre + g.reach < 0) return false;
  }
  return true;
}

// A full mask 0x3f for a box that crosses only the far plane (bit 1) comes back as 0x02 with
// Partly. On Outside the loop stops early, leaving the mask half narrowed, so it means nothing
// then. An empty mask gives Inside.
Frustum::Overlap Frustum::Classify(const Bounds& b, unsigned& planesToTest) const {
  const Vec3 c = b.center, e = b.extents();
  for (size_t i = 0; i < planes.size(); ++i) {
    if ((planesToTest & (1u << i)) == 0) continue;
    const PlaneGap g = GapTo(planes[i], c, e);
    if (g.centre + g.reach < 0) return Overlap::Outside;
    if (g.centre - g.reach >= 0) planesToTest &= ~(1u << i);
  }
  return planesToTest == 0 ? Overlap::Inside : Overlap::Partly;
}

Camera* Camera::main() {
  World* w = World::Current();
  return w ? main(*w) : nullptr;
}

Camera* Camera::main(World& world) {
  // Asked many times a frame; the answer stands until a camera is switched on or off or the objects tagged
  // "MainCamera" change.
  auto* rs = world.FindService<RenderSystem>();  // every camera made one when it woke
  if (!rs) return nullptr;
  RenderSystem::MainCameraMemo& memo = rs->mainCamera_;
  const uint64_t tagged = world.tagVersion("MainCamera");
  if (memo.tagged == tagged && memo.cameras == rs->camerasVersion_) return memo.camera.get();
  Camera* found = nullptr;
  for (SceneObject* o : world.FindAllWithTag("MainCamera")) {
    for (Camera* c : o->GetBehaviours<Camera>())
      if (c->isActiveAndEnabled()) {
        found = c;
        break;
      }
    if (found) break;
  }
  // A null result is remembered too, so a world without a main camera is not searched again until
  // a version moves.
  memo = {tagged, rs->camerasVersion_, Handle<Camera>(found)};
  return found;
}

int Camera::pixelWidth() const {
  // At least one pixel, so that aspect() and the screen conversions never divide by zero for a
  // target texture.
  if (!targetTexture.empty()) return std::max(1, static_cast<int>(targetSize.x));
  return world().Service<Screen>().width();
}
int Camera::pixelHeight() const {
  if (!targetTexture.empty()) return std::max(1, static_cast<int>(targetSize.y));
  return world().Service<Screen>().height();
}
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

float Camera::TanHalfFov() const {
  // Near 180 degrees the tangent of the half angle runs off to infinity, and at 0 the projection
  // would divide by zero. The default 60 gives tan 30, about 0.577.
  float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
  return std::tan(glm::radians(fov) * 0.5f);
}

Vec3 Camera::WorldToView(const Vec3& world) const {
  const SceneObject& o = object();
  // Undoes position and rotation only; the object's scale plays no part.
  return glm::inverse(o.rotation()) * (world - o.position());
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec3 v = WorldToView(world);
  float t = TanHalfFov();
  float z = SafeDepth(v.z);
  float ndcX = v.x / (z * t * aspect());
  float ndcY = v.y / (z * t);
  // Returns the true depth, not the guarded one. With a 60 degree view, a point 10 ahead and 5.77
  // up has ndcY 1, the top edge, so viewport y is 1.
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, v.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToScreenPoint(const Vec3& vp) const {
  return {vp.x * float(pixelWidth()), vp.y * float(pixelHeight()), vp.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
  float t = TanHalfFov();
  // Undoes WorldToViewportPoint by multiplying with the depth, so z = 0 collapses every viewport
  // point onto the camera's position.
  Vec3 view{(vp.x * 2 - 1) * t * aspect() * vp.z, (vp.y * 2 - 1) * t * vp.z, vp.z};
  const SceneObject& o = object();
  return o.position() + o.rotation() * view;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vec2& vp) const {
  // The direction runs from the eye to this point, so nearClipPlane must not be 0: the two would
  // coincide.
  Vec3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
  return Ray(nearPoint, nearPoint - object().position());
}

Ray Camera::ScreenPointToRay(const Vec2& s) const {
  Vec3 vp = ScreenToViewportPoint({s.x, s.y, 0});
  return ViewportPointToRay(Vec2(vp));
}

Frustum Camera::frustum() const {
  const SceneObject& o = object();
  Quat q = o.rotation();
  Vec3 c = o.position();
  float tv = TanHalfFov();
  float th = tv * aspect();
  auto plane = [&](const Vec3& viewNormal, float viewOffset) {
    Vec3 n = q * viewNormal;
    // In view space the test is dot(viewNormal, p) + viewOffset >= 0; moving it to world space
    // turns the normal and subtracts the camera's own distance along it.
    return Vec4(n, viewOffset - glm::dot(n, c));
  };
  Frustum fr;
  fr.planes[0] = plane({0, 0, 1}, -nearClipPlane);  // z >= near
  fr.planes[1] = plane({0, 0, -1}, farClipPlane);   // z <= far
  fr.planes[2] = plane({-1, 0, th}, 0);             // x <= z * th
  fr.planes[3] = plane({1, 0, th}, 0);              // -x <= z * th
  fr.planes[4] = plane({0, -1, tv}, 0);             // y <= z * tv
  fr.planes[5] = plane({0, 1, tv}, 0);              // -y <= z * tv
  return fr;
}

Mat4 Camera::viewMatrix() const {
  const SceneObject& o = object();
  Mat4 camToWorld = glm::translate(Mat4(1.0f), o.position() + o.rotation() * drawnOffset) * glm::mat4_cast(o.rotation());
  // The client's eye looks down -Z, ours along +Z: mirror z.
  return glm::scale(Mat4(1.0f), Vec3{1, 1, -1}) * glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix() const {
  // The same clamp as TanHalfFov, so drawn pixels match projected points.
  float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect(), nearClipPlane, farClipPlane);
}

void Camera::Awake() { world().Service<RenderSystem>().Add(this); }
void Camera::OnEnable() { ++world().Service<RenderSystem>().camerasVersion_; }
void Camera::OnDisable() {
  // Disabling tolerates a world with no render system, where there is no memo left to invalidate.
  if (auto* s = world().FindService<RenderSystem>()) ++s->camerasVersion_;
}
void Camera::OnDestroy() {
  if (auto* s = world().FindService<RenderSystem>()) s->Remove(this);
}

HC_REGISTER_BEHAVIOUR(Camera);

}  // namespace hc
