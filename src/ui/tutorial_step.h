#pragma once
// A tutorial step: points the mask's hole and a bobbing pointer at one control. Pressing the step's own
// button runs it again.
#include "core/scene_singleton.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "ui/tutorial_mask.h"

namespace hc {

class TutorialStep : public SceneSingleton<TutorialStep> {
 public:
  Handle<TutorialMask> guideController;
  Handle<Canvas> canvas;
  ObjectRef game;   // the control to point at
  ObjectRef yinDao;  // the pointer image
  HC_FIELDS_BASE(TutorialStep, SceneSingleton<TutorialStep>, guideController, canvas, game, yinDao)
  HC_CONTENT_KEY("YinDaoTask")

  // Registered as the scene's step, but never kept across scene loads as other managers are: it lives on
  // the game UI's guide, and keeping it would keep that whole UI (a second HUD after every reload).
  void Awake() override { Register(this); }
  void Start() override;
  void EventYinDao(SceneObject* neddUI, float tim);

 private:
  Tween yinDaoJianTouClicking;
  Tween yinDaoJianTouClicking2;
};

}  // namespace hc
