#pragma once
// A tutorial step: points the mask's hole and a bobbing pointer at one control. Pressing the step's own
// button runs it again.
#include "core/base_mono_manger.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "ui/guide_controller.h"

namespace hc {

class YinDaoTask : public BaseMonoManger<YinDaoTask> {
 public:
  Handle<GuideController> guideController;
  Handle<Canvas> canvas;
  ObjectRef game;   // the control to point at
  ObjectRef yinDao;  // the pointer image
  HC_FIELDS_BASE(YinDaoTask, BaseMonoManger<YinDaoTask>, guideController, canvas, game, yinDao)

  void Start() override;
  void EventYinDao(SceneObject* neddUI, float tim);

 private:
  Tween yinDaoJianTouClicking;
  Tween yinDaoJianTouClicking2;
};

}  // namespace hc
