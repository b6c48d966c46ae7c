#pragma once
// A web line between the child points "Start" and "End": a curve lifted sideways from their middle, drawn
// by the object's line renderer and redrawn whenever an end moves. Each redraw lays a chain of capsule
// trigger volumes tagged "Wire" under the child "Colliders" along the drawn points, so the line can be
// touched where it is seen. It switches itself off 3 s after it is switched on.
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/render/line_renderer.h"

namespace hc {

class WebLine : public Behaviour {
 public:
  Handle<LineRenderer> lr;
  ObjectRef collidersParent;  // child "Colliders"
  ObjectRef startPos;         // child "Start"
  ObjectRef endPos;           // child "End"
  Vec3 controlPos{0, 0, 0};
  Vec3 tempStartPos{0, 0, 0};
  Vec3 tempEndPos{0, 0, 0};
  float offset = 2;
  int segment = 1;
  float lineWidth = 0.1f;
  std::vector<ObjectRef> colliders;  // capsule volumes made so far, reused
  ObjectRef hitPoint;
  HC_FIELDS(WebLine, lr, collidersParent, startPos, endPos, controlPos, tempStartPos, tempEndPos, offset, segment,
            lineWidth, colliders, hitPoint)
  HC_CONTENT_KEY("Wire")

  static constexpr float kOnSeconds = 3;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // The middle of the ends lifted by `offset` square to the line, upwards for a level one; a line along
  // the vertical is lifted along the world forward axis instead, and ends that meet give their point.
  static Vec3 CalcControlPos(const Vec3& startPos, const Vec3& endPos, float offset);
  // Samples the curve from the ends through `controlPos` and hands the points to the line renderer.
  const std::vector<Vec3>& DrawWire(const Vec3& controlPos, int segments);
  // One capsule trigger tagged "Wire" per pair of consecutive points, named by its index, under `colls`.
  void AttackCollider(const std::vector<Vec3>& poses, SceneObject* colls, float radius);

 private:
  Sequence SwitchOffLater();
  std::vector<Vec3> points_;
};

}  // namespace hc
