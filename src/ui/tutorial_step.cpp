/*
 * Aims the guide at a control. EventYinDao stops the pointer's old tweens, slides it beside the
 * control, starts an endless bob on arrival and has the mask open a circular hole there; Start,
 * the step's button and TutorialCourse all call it.
 */
#include "ui/tutorial_step.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(TutorialStep);

void TutorialStep::Start() {
  if (Registered() != this) return;
  EventYinDao(game.get(), 1.1f);
  if (Button* b = object().GetBehaviour<Button>()) {
    Handle<TutorialStep> self = handle<TutorialStep>();
    b->onClick.AddListener([self] { if (self) self->EventYinDao(self->game.get(), 1.1f); });
  }
}

void TutorialStep::EventYinDao(SceneObject* neddUI, float tim) {
  log::Info("引导");
  object().SetActive(true);
  // An old bob left running would pull against the new move. With no control the pointer simply
  // stays put.
  yinDaoJianTouClicking.Pause();
  yinDaoJianTouClicking2.Pause();
  if (!neddUI) return;
  Tweens& tw = world().Service<Tweens>();
  if (SceneObject* pointer = yinDao.get()) {
    // For an unrotated control at (400, 300) this is (450, 250), below and to the right.
    const Vec3 to = neddUI->position() - neddUI->up() * 50.0f + neddUI->right() * 50.0f;
    ObjectRef p = pointer->handle();
    Handle<TutorialStep> self = handle<TutorialStep>();
    yinDaoJianTouClicking2 = tw.Move(*pointer, to, 1.0f).OnComplete([self, p] {
      SceneObject* o = p.get();
      if (!self || !o) return;
      // The bob is relative, so it starts only once the move has arrived: an unrotated pointer
      // then swings from that spot by (-20, 20), back towards the control.
      self->yinDaoJianTouClicking = self->world()
                                        .Service<Tweens>()
                                        .LocalMove(*o, o->up() * 20.0f - o->right() * 20.0f, 1.0f)
                                        .SetRelative()
                                        .SetLoops(-1, LoopType::Restart);
    });
  }
  TutorialMask* guide = guideController.get();
  Canvas* c = canvas.get();
  RectTransform* rect = neddUI->GetBehaviour<RectTransform>();
  if (guide && c && rect) guide->Guide(*c, *rect, GuideType::Circle, 10, tim);
}

}  // namespace hc
