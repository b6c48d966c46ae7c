#pragma once
// A tutorial hole in the darkened screen: computed from the corners of the control it shows, written into
// the mask material's parameters ("_Center" and the shape's sizes), optionally shrinking onto the control.
#include <array>

#include "platform/behaviour.h"
#include "platform/render/material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace hc {

class TutorialHole : public Behaviour {
 public:
  HC_FIELDS(TutorialHole)
  HC_CONTENT_KEY("GuideBase")

  virtual void Guide(Canvas& canvas, RectTransform& target);
  virtual void Guide(Canvas& canvas, RectTransform& target, float scale, float time) {}
  void Update() override { Step(world().time().deltaTime); }
  // One frame of the shrink (the base advances the timer; the shapes blend their sizes).
  virtual void Step(float deltaTime);
  // A screen-space (world) point in the canvas's own coordinates.
  static Vec3 WorldToScreenPoints(const Canvas& canvas, const Vec3& world);

  Material* mat() const { return material.get(); }
  const Vec3& holeCenter() const { return center; }
  bool scaling() const { return isScaling; }

 protected:
  MaterialPtr material;
  Vec3 center{0, 0, 0};
  Handle<RectTransform> target;
  std::array<Vec3, 4> targetCorners{};
  float timer = 0;
  float time = 0;
  bool isScaling = false;
};

}  // namespace hc
