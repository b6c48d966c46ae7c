/*
 * Chooses the shape of the mask's hole and decides which touches get past it. Awake checks the
 * image and both materials and sets usable_, without which enabling installs no touch filter and
 * Guide does nothing. Guide goes through Prepare, which records the control and switches the
 * material, then passes the work to the circle or rectangle shape. The filter on the root canvas
 * tests touches against that same recorded control.
 */
#include "ui/tutorial_mask.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/ui/button.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(TutorialMask);

void TutorialMask::Awake() {
  Image* image = object().GetBehaviour<Image>();
  if (!image) {
    log::Error("mask初始化失败");
    return;
  }
  if (!rectMat || !circleMat) {
    log::Error("材质未赋值");
    return;
  }
  mask = image;
  // The touch filter decides where the mask takes touches; the image itself must not catch them in the hole.
  image->raycastTarget = false;
  circleGuide = object().GetBehaviour<CircleGuide>();
  rectGuide = object().GetBehaviour<RectGuide>();
  usable_ = true;
}

void TutorialMask::OnEnable() {
  if (!usable_) return;
  Handle<TutorialMask> self = handle<TutorialMask>();
  if (Canvas* c = Canvas::RootOf(object()))
    c->SetTouchFilter([self](const Vec2& p) {
      // True means the mask keeps the touch. The handle is tested first, so a filter that outlives
      // this object lets touches through.
      return self && self->isActiveAndEnabled() && self->IsRaycastLocationValid(p) && !self->OnGuideButton(p);
    });
}

void TutorialMask::OnDisable() {
  if (Canvas* c = Canvas::RootOf(object())) c->SetTouchFilter(nullptr);
}

bool TutorialMask::IsRaycastLocationValid(const Vec2& point) const {
  RectTransform* t = target.get();
  // Before a control is set there is no hole, so this counts every point as the mask's.
  if (!t) return true;
  return !RectTransformUtility::RectangleContainsScreenPoint(*t, point);
}

// The guide's own buttons (its step's button) lie over the mask and take their touches wherever they are.
bool TutorialMask::OnGuideButton(const Vec2& point) const {
  Canvas* c = Canvas::RootOf(object());
  if (!c) return false;
  std::vector<const SceneObject*> stack{&c->object()};
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    // An inactive object drops its whole subtree from the search, since its children are not
    // pushed.
    if (!o->activeInHierarchy()) continue;
    if (const Button* b = o->GetBehaviour<Button>();
        b && b->IsInteractable() && RectTransformUtility::RectangleContainsScreenPoint(*o, point))
      return true;
    for (const SceneObject* k : o->children()) stack.push_back(k);
  }
  return false;
}

bool TutorialMask::Prepare(RectTransform& control, GuideType guideType) {
  if (!usable_) return false;
  if (guideType != GuideType::Circle && guideType != GuideType::Rect) return false;
  target = &control;
  // Must come before the shape's Guide: the base hole writes its centre into whichever material
  // the image holds at that moment.
  if (Image* m = mask.get()) m->material = guideType == GuideType::Circle ? circleMat : rectMat;
  return true;
}

void TutorialMask::Guide(Canvas& canvas, RectTransform& control, GuideType guideType) {
  if (!Prepare(control, guideType)) return;
  if (guideType == GuideType::Circle) {
    if (CircleGuide* g = circleGuide.get()) g->Guide(canvas, control);
  } else if (RectGuide* g = rectGuide.get()) {
    g->Guide(canvas, control);
  }
}

void TutorialMask::Guide(Canvas& canvas, RectTransform& control, GuideType guideType, float scale, float time) {
  if (!Prepare(control, guideType)) return;
  if (guideType == GuideType::Circle) {
    if (CircleGuide* g = circleGuide.get()) g->Guide(canvas, control, scale, time);
  } else if (RectGuide* g = rectGuide.get()) {
    g->Guide(canvas, control, scale, time);
  }
}

}  // namespace hc
