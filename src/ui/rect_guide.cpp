/*
 * Sizes a rectangular hole from the control's corners and hands its half sizes to the material.
 * The timed Guide runs the plain one first, then starts from a scaled size that Step blends back.
 */
#include "ui/rect_guide.h"

#include "platform/behaviour_registry.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(RectGuide);

void RectGuide::Guide(Canvas& canvas, RectTransform& control) {
  TutorialHole::Guide(canvas, control);
  width = (targetCorners[3].x - targetCorners[0].x) / 2;
  height = (targetCorners[1].y - targetCorners[0].y) / 2;
  if (material) {
    material->SetFloat("_SliderX", width + widths);
    material->SetFloat("_SliderY", height + heights);
  }
}

void RectGuide::Guide(Canvas& canvas, RectTransform& control, float scale, float t) {
  Guide(canvas, control);
  scalewidth = width * scale;
  scaleheight = height * scale;
  if (material) {
    material->SetFloat("_SliderX", scalewidth);
    material->SetFloat("_SliderY", scaleheight);
  }
  time = t;
  isScaling = true;
  timer = 0;
}

void RectGuide::Step(float deltaTime) {
  TutorialHole::Step(deltaTime);
  if (isScaling && material) {
    // Linear blend by timer: scalewidth 300, width 100 and timer 0.25 give 250, and timer 1 gives
    // the width without margins.
    material->SetFloat("_SliderX", scalewidth + (width - scalewidth) * timer);
    material->SetFloat("_SliderY", scaleheight + (height - scaleheight) * timer);
  }
}

}  // namespace hc
