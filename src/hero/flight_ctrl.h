#pragma once
// The flying hero's flight control on the HUD's fly area: dragging the fly button takes off and, held up or
// down, climbs or sinks; a tap lands the hero; the glide button toggles gliding. Every frame it feeds the hero's
// PlayerCtrl the climb input and the gliding flag. The stick under the fly button (a Joystick on the same area)
// reports where the finger holds the button.
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer_events.h"

namespace hc {

class PlayerCtrl;

class FlightCtrl : public Behaviour, public IBeginDragHandler, public IEndDragHandler, public IPointerClickHandler {
 public:
  Handle<Button> buttonGlidingBtn;
  ObjectRef flyFXLeft;
  ObjectRef flyFXRight;
  bool isGliding = false;
  Vec2 verFix{-120, 120};  // lower (x) and upper (y) limit of the fly button's offset
  float dragTime = 0;
  float overDis = 0;  // the climb input, -5..5
  Handle<Joystick> joystick;
  bool isStartDrag = false;
  HC_FIELDS(FlightCtrl, buttonGlidingBtn, flyFXLeft, flyFXRight, isGliding, verFix, dragTime, overDis, joystick,
            isStartDrag)
  HC_CONTENT_KEY("IronFlyCtrl")
  HC_OPERATIONS(OnGlidingClick)

  // Canvas units of the fly button's travel for a full push of the stick, and the climb input it gives.
  static constexpr float kTravel = 120;
  static constexpr float kMaxClimb = 5;
  // A press held longer than this is a drag, not a landing tap.
  static constexpr float kTapSeconds = 0.1f;
  // Where the hero's jet effects are looked for when none are authored on the control.
  static constexpr const char* kJetLeft = "FlyFX_L";
  static constexpr const char* kJetRight = "FlyFX_R";

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnBeginDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnGlidingClick();
  // The drag step, with the stick's value.
  void OnStick(Vec2 v);

 private:
  hc::PlayerCtrl* Player() const;
  void ShowJets(bool on);
  void ShowKnobDown(bool down);
  void PlaceKnob(Vec2 p);
  void ShowGlideButton(bool on);

  ListenerId stickListener_;
  Handle<Joystick> listenedStick_;
  ListenerId glideListener_;
  Handle<Button> listenedGlide_;
};

}  // namespace hc
