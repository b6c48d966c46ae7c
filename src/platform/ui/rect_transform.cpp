/*
 * Works out where a UI object lies on screen by recursing up its parents to the root canvas, or to
 * the bare screen when there is none, and composing one matrix per level on the way back.
 * Rectangle queries, corners and hit tests all rest on that walk; nothing is cached, so a call
 * sees current positions but pays for every ancestor. Screen points go the other way, into local
 * space, by inverting the 2D part of the same matrix.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/behaviour_registry.h"
#include "platform/render/screen.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/world.h"

namespace hc {

namespace {
struct Placement {
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
};

Placement PlacementOf(const SceneObject& o) {
  if (const RectTransform* rt = o.GetBehaviour<RectTransform>())
    return {rt->anchorMin, rt->anchorMax, rt->pivot, rt->sizeDelta};
  return {};
}

Rect OwnRect(const Placement& p, const Rect& parent) {
  // The anchors' span of the parent plus the size delta: a parent 800 wide, anchors 0.25..0.75 and
  // a delta of -20 give 380. With a pivot of 0.5 the rectangle then starts at x = -190, because
  // the pivot is the origin of the object's own space.
  Vec2 size = parent.size() * (p.anchorMax - p.anchorMin) + p.sizeDelta;
  return {-p.pivot.x * size.x, -p.pivot.y * size.y, size.x, size.y};
}

UILayout LayoutOf(const SceneObject& o) {
  UILayout out;
  const Canvas* canvas = o.GetBehaviour<Canvas>();
  // A canvas that is not a root one falls through and is placed like any other child.
  if (canvas && canvas->isRootCanvas()) {
    float f = canvas->ComputedScaleFactor();
    Vec2 screen = o.world().Service<Screen>().size();
    out.rect = canvas->rect();
    // Canvas units start at the screen's centre: with a factor of 2 on a 1920x1080 screen, (100,
    // 0) lands on pixel (1160, 540).
    out.toScreen = glm::scale(glm::translate(Mat4(1.0f), Vec3(screen * 0.5f, 0)), Vec3{f, f, f});
    out.canvas = const_cast<Canvas*>(canvas);
    return out;
  }
  UILayout parent;
  if (o.parent()) {
    parent = LayoutOf(*o.parent());
  } else {
    // Outside any canvas: the parent space is the screen itself.
    Vec2 screen = o.world().Service<Screen>().size();
    parent.rect = {0, 0, screen.x, screen.y};
  }
  Placement p = PlacementOf(o);
  out.rect = OwnRect(p, parent.rect);
  // The parent's rectangle is relative to its own pivot, so its corner has to be added: a parent
  // from -400, 800 wide, with anchors 0..1 and pivot 0.5 gives -400 + 800 * 0.5 = 0.
  Vec2 ref = parent.rect.min() + parent.rect.size() * (p.anchorMin + (p.anchorMax - p.anchorMin) * p.pivot);
  Vec3 lp = o.localPosition();
  // Applied right to left: scale, then rotation, then the move, so both turn and scale happen
  // about the pivot.
  Mat4 local = glm::translate(Mat4(1.0f), Vec3{ref.x + lp.x, ref.y + lp.y, lp.z}) * glm::mat4_cast(o.localRotation()) *
               glm::scale(Mat4(1.0f), o.localScale());
  out.toScreen = parent.toScreen * local;
  out.canvas = parent.canvas;
  return out;
}

// Screen xy of local (u, v, 0) is A (u, v) + t; solves that 2x2 system (the view looks straight into the
// screen). False when the plane is seen edge-on.
bool ScreenToLocal(const Mat4& m, const Vec2& s, Vec2& local) {
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  float det = a * d - b * c;
  // Compared with the axes' full lengths, so a scaled element is not mistaken for an edge-on one.
  float axes = glm::length(Vec3(m[0])) * glm::length(Vec3(m[1]));
  // The negated test also rejects NaN lengths, along with an axis scaled to zero.
  if (!(axes > 0) || std::fabs(det) < 1e-5f * axes) return false;
  float rx = s.x - m[3][0], ry = s.y - m[3][1];
  // Cramer's rule. With a = d = 2, b = c = 0 and a translation of (960, 540), the point (1160,
  // 540) gives (2 * 200) / 4 = 100 and 0.
  local = {(d * rx - b * ry) / det, (a * ry - c * rx) / det};
  return true;
}
}  // namespace

UILayout ComputeLayout(const SceneObject& o) { return LayoutOf(o); }

Vec2 RectTransform::anchoredPosition() const { return Vec2(object().localPosition()); }

void RectTransform::SetAnchoredPosition(const Vec2& p) {
  Vec3 lp = object().localPosition();
  object().SetLocalPosition({p.x, p.y, lp.z});
}

Rect RectTransform::rect() const { return LayoutOf(object()).rect; }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis != 0 && axis != 1) return;
  Rect parent = object().parent() ? LayoutOf(*object().parent()).rect : Rect{};
  float span = (axis == 0 ? parent.width : parent.height) * (anchorMax[axis] - anchorMin[axis]);
  // OwnRect's size formula solved for the delta: asking for 300 in a parent 800 wide with anchors
  // 0..0.5 stores 300 - 400 = -100.
  sizeDelta[axis] = size - span;
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const { return RectTransformUtility::GetWorldCorners(object()); }

std::array<Vec3, 4> RectTransformUtility::GetWorldCorners(const SceneObject& o) {
  UILayout l = LayoutOf(o);
  const Rect& r = l.rect;
  Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  std::array<Vec3, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = Vec3(l.toScreen * Vec4(local[i], 0, 1));
  return out;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const SceneObject& o, const Vec2& s, Vec2& local) {
  return ScreenToLocal(LayoutOf(o).toScreen, s, local);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rt, const Vec2& s, Vec2& local) {
  return ScreenPointToLocalPointInRectangle(rt.object(), s, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const SceneObject& o, const Vec2& s) {
  UILayout l = LayoutOf(o);
  Vec2 local;
  if (!ScreenToLocal(l.toScreen, s, local)) return false;
  const Rect& r = l.rect;
  // A little slack so points computed from the corners themselves count as inside.
  constexpr float kSlack = 1e-3f;
  return local.x >= r.x - kSlack && local.y >= r.y - kSlack && local.x <= r.x + r.width + kSlack &&
         local.y <= r.y + r.height + kSlack;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rt, const Vec2& s) {
  return RectangleContainsScreenPoint(rt.object(), s);
}

Vec2 RectTransformUtility::ScreenToCanvasPoint(const Canvas& canvas, const Vec2& s) {
  // The conversion leaves its output untouched when it fails, so this start value is the answer
  // for an edge-on canvas.
  Vec2 local{0, 0};
  ScreenPointToLocalPointInRectangle(canvas.object(), s, local);
  return local;
}

HC_REGISTER_BEHAVIOUR(RectTransform);

}  // namespace hc
