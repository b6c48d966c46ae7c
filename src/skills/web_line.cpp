/*
 * Draws a curve between two child points and lays trigger capsules along it. Awake resolves the
 * renderer and the children; Update then compares the ends with those of the last draw and, on a
 * change, runs CalcControlPos, DrawWire and AttackCollider in that order, each using the result of
 * the one before. Enabling the object also starts the timer that deactivates it.
 */
#include "skills/web_line.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/game_tags.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/bezier_utils.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(WebLine);

void WebLine::Awake() {
  LineRenderer* line = lr.get();
  if (!line) line = object().GetBehaviour<LineRenderer>();
  if (!line) line = object().AddBehaviour<LineRenderer>();
  lr = Handle<LineRenderer>(line);
  line->SetWidth(lineWidth, lineWidth);
  if (SceneObject* c = object().Find("Colliders")) collidersParent = c->handle();
  if (SceneObject* s = object().Find("Start")) startPos = s->handle();
  if (SceneObject* e = object().Find("End")) endPos = e->handle();
}

void WebLine::OnEnable() { StartSequence(SwitchOffLater()); }

Sequence WebLine::SwitchOffLater() {
  co_await WaitSeconds(kOnSeconds);
  object().SetActive(false);
}

void WebLine::Update() {
  SceneObject* s = startPos.get();
  SceneObject* e = endPos.get();
  if (!s || !e) return;
  Vec3 a = s->position(), b = e->position();
  // Only a moved end causes a redraw, so a change of offset, segment or lineWidth alone shows at
  // the next move.
  if (a == tempStartPos && b == tempEndPos) return;
  controlPos = CalcControlPos(a, b, offset);
  const std::vector<Vec3>& points = DrawWire(controlPos, segment);
  tempStartPos = a;
  tempEndPos = b;
  if (SceneObject* colls = collidersParent.get()) AttackCollider(points, colls, lineWidth);
}

Vec3 WebLine::CalcControlPos(const Vec3& startPos, const Vec3& endPos, float offset) {
  Vec3 d = endPos - startPos;
  Vec3 middle = (startPos + endPos) * 0.5f;
  // The double cross product is the part of up square to d, scaled by the squared length of d.
  // Ends (0,0,0) and (4,0,0) give (0,16,0), and with offset 2 the control point is (2,2,0). That
  // scaling is why the test below grows with dot(d, d).
  Vec3 side = glm::cross(d, glm::cross(kUp, d));
  // Along the vertical the up axis gives no side to lift towards (and would give a point at infinity).
  if (glm::length(side) < 1e-6f * std::max(1.0f, glm::dot(d, d))) side = glm::cross(d, glm::cross(kForward, d));
  // Neither axis gave a side, as when the ends meet; normalizing it would give NaN.
  if (glm::length(side) < 1e-12f) return middle;
  return middle + glm::normalize(side) * offset;
}

const std::vector<Vec3>& WebLine::DrawWire(const Vec3& control, int segments) {
  SceneObject* s = startPos.get();
  SceneObject* e = endPos.get();
  // A missing end is replaced by this object's position. The returned reference is to points_,
  // which the next call overwrites.
  BezierUtils::GetBeizerList(s ? s->position() : object().position(), control,
                             e ? e->position() : object().position(), segments, points_);
  if (LineRenderer* line = lr.get()) {
    line->useWorldSpace = true;
    line->positions = points_;
  }
  return points_;
}

void WebLine::AttackCollider(const std::vector<Vec3>& poses, SceneObject* colls, float radius) {
  if (poses.size() < 2) return;
  for (size_t i = 0; i + 1 < poses.size(); ++i) {
    const Vec3& a = poses[i];
    const Vec3& b = poses[i + 1];
    // Volumes are reused by index; one that has been destroyed is made anew in its old place in
    // the list.
    SceneObject* volume = i < colliders.size() ? colliders[i].get() : nullptr;
    if (!volume) {
      volume = world().CreateObject(std::to_string(i));
      if (i < colliders.size()) colliders[i] = volume->handle();
      else colliders.push_back(volume->handle());
    }
    if (volume->parent() != colls) volume->SetParent(colls);
    Vec3 ab = b - a;
    float length = glm::length(ab);
    // Turns the volume's Z axis, the capsule's long axis, along the segment. Within about 2.6
    // degrees of the vertical, up is nearly parallel to it, so forward serves as the up hint. A
    // segment without length keeps the old rotation.
    if (length > 1e-6f) volume->SetRotation(LookRotation(ab / length, std::abs(ab.y) > 0.999f * length ? kForward : kUp));
    volume->SetPosition((a + b) * 0.5f);
    CapsuleCollider* capsule = volume->GetBehaviour<CapsuleCollider>();
    if (!capsule) capsule = volume->AddBehaviour<CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->center = Vec3(0, 0, 0);
    capsule->radius = radius;
    capsule->height = length;
    capsule->direction = CapsuleDirection::Z;
    capsule->Edited();
    volume->SetTag(Tags::WebLine);
  }
}

}  // namespace hc
