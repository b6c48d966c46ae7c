#pragma once
// The round hole: half the control's diagonal, plus a margin for the plain guide.
#include "ui/tutorial_hole.h"

namespace hc {

class CircleGuide : public TutorialHole {
 public:
  float radius = 0;  // margin added by the plain guide
  HC_FIELDS_BASE(CircleGuide, TutorialHole, radius)

  void Guide(Canvas& canvas, RectTransform& target) override;
  void Guide(Canvas& canvas, RectTransform& target, float scale, float time) override;
  void Step(float deltaTime) override;
  float holeRadius() const { return r; }

 private:
  float r = 0;
  float scaleR = 0;
};

}  // namespace hc
