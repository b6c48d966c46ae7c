#pragma once
// The rectangular hole: the control's half sizes, plus margins for the plain guide.
#include "ui/tutorial_hole.h"

namespace hc {

class RectGuide : public TutorialHole {
 public:
  float widths = 0;
  float heights = 0;
  HC_FIELDS_BASE(RectGuide, TutorialHole, widths, heights)

  void Guide(Canvas& canvas, RectTransform& target) override;
  void Guide(Canvas& canvas, RectTransform& target, float scale, float time) override;
  void Step(float deltaTime) override;
  Vec2 halfSize() const { return {width, height}; }

 protected:
  float width = 0;
  float height = 0;

 private:
  float scalewidth = 0;
  float scaleheight = 0;
};

}  // namespace hc
