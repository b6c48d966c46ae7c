/*
 * Leads a player through the listed steps, one control at a time, until the list is used up. Start
 * arms the course, and each Update hides the guide while something holds it back, shows it again
 * afterwards, or checks whether the current control has been used. Next goes through Begin, which
 * finds a control with Resolve, listens to its button and has Point aim the TutorialStep at it.
 * When no remaining step has a usable control, Begin calls Finish, which stores the done key.
 */
#include "ui/tutorial_course.h"

#include <glm/geometric.hpp>

#include "core/feature_tally.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/world.h"
#include "ui/tutorial_step.h"
#include "ui/ui_manager.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(TutorialCourse);

namespace {
// A stick pushed at least this far counts as held over.
constexpr float kStickPushed = 0.5f;
}  // namespace

void TutorialCourse::Start() {
  if (world().Service<Preferences>().store().GetString(kDoneKey) == "1") return;
  if (!guide.get() || !hud.get()) {
    log::Error("{}: the tutorial needs its guide and the HUD; it is left out", object().path());
    return;
  }
  running_ = true;
}

// The skip listener is removed here and not in DropListener, because it stays in place from step
// to step while the control's listener changes.
void TutorialCourse::OnDestroy() {
  DropListener();
  if (Button* b = skip_.get()) b->onClick.RemoveListener(skipListener_);
}

TutorialStep* TutorialCourse::Task() const {
  SceneObject* g = guide.get();
  return g ? g->GetBehaviourInChildren<TutorialStep>(true) : nullptr;
}

bool TutorialCourse::HeldBack() const {
  SceneObject* h = hud.get();
  if (!h || !h->activeInHierarchy() || world().time().timeScale <= 0) return true;
  if (SceneObject* b = board.get(); b && b->activeInHierarchy()) return true;
  UIManager* ui = UIManager::Registered();
  if (!ui) return false;
  for (const auto& [scene, panels] : ui->panelDic)
    for (const auto& [kind, root] : panels)
      if (SceneObject* p = root.get(); p && p != h && p->activeInHierarchy()) return true;
  return false;
}

SceneObject* TutorialCourse::Resolve(const std::string& alternatives) const {
  SceneObject* h = hud.get();
  if (!h) return nullptr;
  size_t from = 0;
  // With "A|B" the first pass takes "A" and moves from to 2; the second takes "B", finds no
  // further bar and stops. An empty alternative never matches.
  while (from <= alternatives.size()) {
    const size_t bar = alternatives.find('|', from);
    const std::string path = alternatives.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    if (SceneObject* o = path.empty() ? nullptr : h->Find(path); o && o->activeInHierarchy()) {
      const Button* b = o->GetBehaviour<Button>();
      if (!b || b->IsInteractable()) return o;
    }
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return nullptr;
}

void TutorialCourse::Update() {
  if (!running_) return;
  SceneObject* g = guide.get();
  if (!g) {
    running_ = false;
    return;
  }
  if (HeldBack()) {
    if (g->activeSelf()) g->SetActive(false);
    return;
  }
  if (step_ < 0) {
    Begin(0);
    return;
  }
  if (!g->activeSelf()) {
    // Back from a panel: the guide shows the same step again.
    Point();
    return;
  }
  SceneObject* c = control_.get();
  if (!c || !c->activeInHierarchy()) {
    // The control went (the hero boarded the mech, a skill button hid): the next step that can be shown.
    Next();
    return;
  }
  if (const Joystick* stick = c->GetBehaviour<Joystick>()) {
    // The time adds up and is cleared only in Begin, so letting go doesn't lose it: with the
    // default 0.5, pushes of 0.4 and 0.2 seconds complete the step.
    if (stick->isHeld() && glm::length(stick->value()) >= kStickPushed) heldFor_ += world().time().deltaTime;
    if (heldFor_ >= stickSeconds) Next();
  } else if (clicked_) {
    Next();
  }
}

void TutorialCourse::Begin(int index) {
  DropListener();
  step_ = index;
  clicked_ = false;
  heldFor_ = 0;
  // Steps without a usable control are passed over: if steps[1] resolves to nothing but steps[2]
  // does, Begin(1) ends with step_ at 2. An empty list goes straight to Finish.
  for (; step_ < static_cast<int>(steps.size()); ++step_)
    if (SceneObject* c = Resolve(steps[static_cast<size_t>(step_)])) {
      control_ = c->handle();
      break;
    }
  if (step_ >= static_cast<int>(steps.size())) {
    Finish();
    return;
  }
  SceneObject* c = control_.get();
  Handle<TutorialCourse> self = handle<TutorialCourse>();
  if (Button* b = c->GetBehaviour<Button>()) {
    listened_ = b;
    // The click only sets a flag, so the listener is removed later, from Update, and not in the
    // middle of its own button's event.
    listener_ = b->onClick.AddListener([self] { if (self) self->clicked_ = true; });
  }
  FeatureTally::Note(world(), "tutorialStep");
  Point();
}

void TutorialCourse::Point() {
  SceneObject* g = guide.get();
  TutorialStep* task = Task();
  SceneObject* c = control_.get();
  if (!g || !task || !c) return;
  // Set before the guide is activated, because the step's Start reads game to aim for the first
  // time.
  task->game = c->handle();
  if (!skip_) {
    if (Button* b = task->object().GetBehaviour<Button>()) {
      Handle<TutorialCourse> self = handle<TutorialCourse>();
      skip_ = b;
      skipListener_ = b->onClick.AddListener([self] { if (self && self->running_) self->Next(); });
    }
  }
  if (!g->activeSelf()) g->SetActive(true);
  // The step points at its control when it first starts; after that it is told.
  if (taskStarted_) task->EventYinDao(c, 1.1f);
  taskStarted_ = true;
}

void TutorialCourse::Next() { Begin(step_ + 1); }

void TutorialCourse::Finish() {
  DropListener();
  running_ = false;
  control_ = ObjectRef();
  if (SceneObject* g = guide.get()) g->SetActive(false);
  if (!world().Service<Preferences>().store().SetString(kDoneKey, "1"))
    log::Warning("settings \"{}\": could not keep the finished tutorial; it will show again", kDoneKey);
  log::Info("引导完成");
}

void TutorialCourse::DropListener() {
  if (Button* b = listened_.get()) b->onClick.RemoveListener(listener_);
  listened_ = Handle<Button>();
  listener_ = ListenerId{};
}

}  // namespace hc
