#pragma once
// The course a new player's first game walks through with the tutorial guide: the guide (authored off)
// comes up over the HUD and points at one control after another, the stick, the attack (or, for the
// flying hero, the fly control) and a skill, and each step is done once the player has used that control:
// the stick held over for a moment, the button pressed. A finger, a held key or a controller's button all
// count, since each of them presses the control through the hole. The guide's own button skips a step.
//
// Once the last step is done the settings store keeps it (`tutorialDone`), so the course never returns,
// whatever the save record says. While a panel stands over the HUD (level-up, settings, game over) the
// guide steps aside, so it never holds a player away from the panel's buttons; it waits, too, while the HUD's
// mission board is up, so a new player reads the goal and closes the board before the first step.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/ui/ui_event.h"

namespace hc {

class Button;
class TutorialStep;

class TutorialCourse : public Behaviour {
 public:
  ObjectRef guide;  // the guide's root: the mask, the pointer and the step
  ObjectRef hud;    // the panel whose controls the steps name
  ObjectRef board;  // the mission board on the HUD: read first, the guide waits while it shows
  // Each step's control by its path under the HUD; alternatives joined by "|" (the first shown and usable
  // one is pointed at, so one step serves either hero kind).
  std::vector<std::string> steps;
  float stickSeconds = 0.5f;  // how long the stick is held over before its step is done
  HC_FIELDS(TutorialCourse, guide, hud, board, steps, stickSeconds)

  static constexpr const char* kDoneKey = "tutorialDone";

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool running() const { return running_; }
  // The step shown now (0-based), -1 before the first.
  int step() const { return step_; }
  // The control the current step points at, or null.
  SceneObject* control() const { return control_.get(); }

 private:
  // A panel other than the HUD is up, or the HUD itself is not: the guide keeps out of the way.
  bool HeldBack() const;
  SceneObject* Resolve(const std::string& alternatives) const;
  void Begin(int index);
  void Point();
  void Next();
  void Finish();
  void DropListener();
  TutorialStep* Task() const;

  bool running_ = false;
  bool taskStarted_ = false;
  bool clicked_ = false;
  int step_ = -1;
  float heldFor_ = 0;
  ObjectRef control_;
  Handle<Button> listened_;
  ListenerId listener_;
  Handle<Button> skip_;
  ListenerId skipListener_;
};

}  // namespace hc
