#pragma once
// The tutorial mask: a full-screen image darkening everything but a hole over one control, through which
// alone touches reach the game.
#include "core/game_enum.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"
#include "ui/circle_guide.h"
#include "ui/rect_guide.h"

namespace hc {

HC_GAME_ENUM(GuideType, Rect, Circle)

class TutorialMask : public Behaviour {
 public:
  MaterialRef rectMat;
  MaterialRef circleMat;
  HC_FIELDS(TutorialMask, rectMat, circleMat)
  HC_CONTENT_KEY("GuideController")

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Guide(Canvas& canvas, RectTransform& target, GuideType guideType);
  void Guide(Canvas& canvas, RectTransform& target, GuideType guideType, float scale, float time);
  // The mask takes a touch unless it falls on the control the hole shows.
  bool IsRaycastLocationValid(const Vec2& point) const;
  // A touch on one of the guide's own buttons, which the mask lets through to it.
  bool OnGuideButton(const Vec2& point) const;
  bool usable() const { return usable_; }
  RectTransform* targetRect() const { return target.get(); }

 private:
  bool Prepare(RectTransform& control, GuideType guideType);
  Handle<CircleGuide> circleGuide;
  Handle<RectGuide> rectGuide;
  Handle<Image> mask;
  Handle<RectTransform> target;
  bool usable_ = false;
};

}  // namespace hc
