// The bot follows a new player's tutorial: it looks where the guide's hole is and uses that control, as a
// player who does what the pointer shows: holds the stick over, drags the fly control up, presses a button.
#include "autoplay/autoplay_bot.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "ui/tutorial_mask.h"

namespace hc::autoplay {

namespace {
const std::string kTutorialMask = "GameUI/Guide/Mask";
// How far up a finger drags the fly control, in pixels.
constexpr float kFlyDrag = 90;
// How long what the mission board said is followed after it faded.
constexpr float kRememberToldSeconds = 20;
}  // namespace

void AutoplayBot::FollowTutorial(ScreenView& view) {
  ReleaseAim();
  SceneObject* maskObject = view.At(kTutorialMask);
  const TutorialMask* mask = maskObject ? maskObject->GetBehaviour<TutorialMask>() : nullptr;
  const RectTransform* hole = mask ? mask->targetRect() : nullptr;
  SceneObject* shown = hole ? &hole->object() : nullptr;
  if (!shown || !shown->activeInHierarchy()) return;
  const std::string path = shown->path();
  const bool moveStick = shown->name() == "MoveJoystick";
  if (!moveStick) ReleaseStick();
  if (tutorialDragging_ && path != tutorialDragged_) {
    fingers_.Up(frame_, kFlyFinger, tutorialDragAt_);
    tutorialDragging_ = false;
  }
  if (shown->name() == "FlyBord") tutorialFlew_ = true;
  if (moveStick) {
    HoldStick(view, Vec2(0, 1));
  } else if (shown->GetBehaviour<Joystick>()) {
    // A stick of its own (the fly control): pressed in its middle and dragged up, a little more each frame.
    if (!tutorialDragging_) {
      tutorialDragFrom_ = tutorialDragAt_ = ScreenView::CentreOf(*shown);
      fingers_.Down(frame_, kFlyFinger, tutorialDragFrom_);
      tutorialDragging_ = true;
      tutorialDragged_ = path;
    } else if (tutorialDragAt_.y < tutorialDragFrom_.y + kFlyDrag) {
      tutorialDragAt_.y = std::min(tutorialDragAt_.y + 10, tutorialDragFrom_.y + kFlyDrag);
      fingers_.Move(frame_, kFlyFinger, tutorialDragAt_);
    }
  } else if (shown->GetBehaviour<Button>()) {
    TapIfReachable(view, path);
  }
}

void AutoplayBot::LeaveTutorial() {
  if (tutorialDragging_) fingers_.Up(frame_, kFlyFinger, tutorialDragAt_);
  tutorialDragging_ = false;
  if (!tutorialFlew_) return;
  // The fly control's lesson left the hero in the air: it glides and lands as after any flight.
  tutorialFlew_ = false;
  flightStep_ = 2;
  flightStepFrame_ = frame_;
  flyFrom_ = tutorialDragFrom_;
}

std::string AutoplayBot::RememberTold(const std::string& now) {
  if (!now.empty()) {
    told_ = now;
    toldFrame_ = frame_;
  } else if (frame_ - toldFrame_ > FramesOf(kRememberToldSeconds)) {
    told_.clear();
  }
  return told_;
}

}  // namespace hc::autoplay
