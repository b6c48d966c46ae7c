/*
 * Places the hole: Guide turns the control's world corners into canvas coordinates, takes their
 * middle and hands it to the mask's material, while Step runs the timer that ends a shrink.
 */
#include "ui/tutorial_hole.h"

#include "platform/behaviour_registry.h"
#include "platform/ui/image.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(TutorialHole);

Vec3 TutorialHole::WorldToScreenPoints(const Canvas& canvas, const Vec3& world) {
  // Screen-space canvases: a world point is already a screen point.
  Vec2 local = RectTransformUtility::ScreenToCanvasPoint(canvas, {world.x, world.y});
  return {local.x, local.y, 0};
}

void TutorialHole::Guide(Canvas& canvas, RectTransform& control) {
  Image* mask = object().GetBehaviour<Image>();
  if (mask) {
    if (!mask->material) mask->material = MaterialRef(std::make_shared<Material>("UI/GuideMask"));
    material = mask->material.ptr;
  }
  target = &control;
  auto corners = control.GetWorldCorners();
  for (size_t i = 0; i < 4; ++i) targetCorners[i] = WorldToScreenPoints(canvas, corners[i]);
  // Halfway between opposite edges: corners at x 100 and 300 give 200.
  center = {targetCorners[0].x + (targetCorners[3].x - targetCorners[0].x) / 2,
            targetCorners[0].y + (targetCorners[1].y - targetCorners[0].y) / 2, center.z};
  if (material) material->SetVector("_Center", {center.x, center.y, center.z, 0});
}

void TutorialHole::Step(float deltaTime) {
  if (!isScaling) return;
  // Counts in fractions of time: 0.02 s of a 0.5 s shrink adds 0.04. A time of zero ends it in one
  // step.
  timer += time > 0 ? deltaTime / time : 1;
  if (timer >= 1) {
    timer = 0;
    isScaling = false;
  }
}

}  // namespace hc
