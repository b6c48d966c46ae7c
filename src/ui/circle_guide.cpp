/*
 * Sizes the round hole through the material's _Slider value, either set at once or moved by Step
 * from a scaled radius.
 */
#include "ui/circle_guide.h"

#include "platform/behaviour_registry.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CircleGuide);

void CircleGuide::Guide(Canvas& canvas, RectTransform& control) {
  TutorialHole::Guide(canvas, control);
  const float w = (targetCorners[3].x - targetCorners[0].x) / 2;
  const float h = (targetCorners[1].y - targetCorners[0].y) / 2;
  // A control 60 by 80 has halves 30 and 40, so r is 50 and the circle reaches its corners.
  r = std::sqrt(w * w + h * h);
  if (material) material->SetFloat("_Slider", r + radius);
}

void CircleGuide::Guide(Canvas& canvas, RectTransform& control, float scale, float t) {
  Guide(canvas, control);
  scaleR = r * scale;
  if (material) material->SetFloat("_Slider", scaleR);
  time = t;
  isScaling = true;
  timer = 0;
}

void CircleGuide::Step(float deltaTime) {
  TutorialHole::Step(deltaTime);
  // A timer of 0 gives scaleR and 1 gives r.
  if (isScaling && material) material->SetFloat("_Slider", scaleR + (r - scaleR) * timer);
}

}  // namespace hc
