/*
 * Turns drags, taps and the glide button into a climb input, a gliding flag and the flying state.
 * OnBeginDrag opens a drag, OnStick turns the stick's height into overDis while it lasts, and
 * OnEndDrag zeroes it; Update hands overDis and isGliding to the hero's PlayerCtrl. The flying
 * state is held twice, in PlayerCtrl and in GameManager, so OnStick sets both and OnPointerClick
 * clears both.
 */
#include "hero/flight_ctrl.h"

#include <algorithm>

#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "hero/player_ctrl.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(FlightCtrl);

namespace {
constexpr const char* kKnob = "FlyBtn";
constexpr const char* kKnobUp = "FlyBtn/FlyBtn";
constexpr const char* kKnobDown = "FlyBtn/FlyBtn (1)";
}  // namespace

void FlightCtrl::Start() {
  if (!joystick) joystick = Handle<Joystick>(object().GetBehaviour<Joystick>());
  if (Joystick* stick = joystick.get()) {
    // The listener captures this, so OnDestroy must remove it. The stick is remembered in
    // listenedStick_ because the public joystick field may be pointed elsewhere later.
    stickListener_ = stick->AddListener([this](Vec2 v) { OnStick(v); });
    listenedStick_ = joystick;
  } else {
    log::Error("{}: the flight control \"{}\" has no joystick under its fly button; the hero cannot climb or sink",
               world().activeSceneName(), object().path());
  }
  if (Button* glide = buttonGlidingBtn.get()) {
    glideListener_ = glide->onClick.AddListener([this] { OnGlidingClick(); });
    listenedGlide_ = buttonGlidingBtn;
  }
}

void FlightCtrl::OnDestroy() {
  if (Joystick* stick = listenedStick_.get()) stick->RemoveListener(stickListener_);
  if (Button* glide = listenedGlide_.get()) glide->onClick.RemoveListener(glideListener_);
}

PlayerCtrl* FlightCtrl::Player() const {
  SceneObject* hero = GameManager::Instance()->Player();
  return hero ? hero->GetBehaviour<hc::PlayerCtrl>() : nullptr;
}

void FlightCtrl::ShowJets(bool on) {
  // The HUD is built apart from the hero: the jets are the hero's own, found on it when none are authored
  // (or when the hero they belonged to is gone).
  SceneObject* hero = GameManager::Instance()->Player();
  // Each pair holds a pointer to the field, so a jet found on the hero is stored there and not
  // searched for again while it lives.
  for (auto [jet, name] : {std::pair{&flyFXLeft, kJetLeft}, std::pair{&flyFXRight, kJetRight}}) {
    if (!jet->get() && hero)
      if (SceneObject* found = hero->Find(name)) *jet = found->handle();
    if (SceneObject* o = jet->get()) o->SetActive(on);
  }
}

void FlightCtrl::ShowKnobDown(bool down) {
  if (SceneObject* o = object().Find(kKnobDown)) o->SetActive(down);
  if (SceneObject* o = object().Find(kKnobUp)) o->SetActive(!down);
}

void FlightCtrl::PlaceKnob(Vec2 p) {
  // The knob's own depth is kept; only its place in the plane changes.
  if (SceneObject* knob = object().Find(kKnob)) knob->SetLocalPosition({p.x, p.y, knob->localPosition().z});
}

void FlightCtrl::ShowGlideButton(bool on) {
  if (Button* glide = buttonGlidingBtn.get()) glide->object().SetActive(on);
}

void FlightCtrl::OnGlidingClick() {
  isGliding = !isGliding;
  if (isGliding) FeatureTally::Note(world(), "glide");
}

void FlightCtrl::OnBeginDrag(PointerEventData&) {
  GameManager* gm = GameManager::Instance();
  if (!gm->IsFly()) {
    if (hc::PlayerCtrl* player = Player()) player->OnAirAttackClick();
    ShowJets(true);
  }
  dragTime = 0;
  isStartDrag = true;
}

void FlightCtrl::OnEndDrag(PointerEventData&) {
  // The release of a drag reaches the tap handler before this, still judged by the drag's length; so the
  // drag's time is cleared at once and the next tap is a landing tap however soon it comes.
  dragTime = 0;
  ShowJets(true);
  // Update sends overDis every frame, so a value left here would keep the hero climbing or sinking
  // after the release.
  overDis = 0;
  ShowKnobDown(false);
  PlaceKnob({0, 0});
  isStartDrag = false;
}

void FlightCtrl::OnPointerClick(PointerEventData&) {
  // OnStick adds the frame time to dragTime during a drag. At 0.25 seconds the click ends a drag
  // and is ignored; at 0.05 it counts as a tap and lands the hero.
  if (dragTime > kTapSeconds) return;
  isGliding = false;
  log::Info("落地");
  ShowGlideButton(false);
  if (hc::PlayerCtrl* player = Player()) player->isFly = false;
  GameManager::Instance()->IsFly(false);
  ShowJets(false);
}

void FlightCtrl::OnStick(Vec2 v) {
  if (!isStartDrag) return;
  SceneObject* knob = object().Find(kKnob);
  Vec2 at{knob ? knob->localPosition().x : 0.0f, v.y * kTravel};
  PlaceKnob(at);
  dragTime += world().time().deltaTime;
  if (hc::PlayerCtrl* player = Player()) player->isFly = true;
  GameManager::Instance()->IsFly(true);
  ShowGlideButton(true);
  // While gliding the knob is pinned to its centre and the stick's height is not turned into climb
  // input.
  if (isGliding) {
    PlaceKnob({0, 0});
    return;
  }
  at.y = std::clamp(at.y, verFix.x, verFix.y);
  PlaceKnob(at);
  if (at.y < 0) {
    ShowKnobDown(true);
    ShowJets(false);
  } else {
    ShowJets(true);
    ShowKnobDown(false);
  }
  // With the default limits a half push gives 0.5 * 120 = 60 units and 60 / 120 * 5 = 2.5 of
  // climb; a full pull down gives -5. Narrower limits in verFix also narrow the climb.
  overDis = at.y / kTravel * kMaxClimb;
}

void FlightCtrl::Update() {
  if (hc::PlayerCtrl* player = Player()) {
    player->MoveFly(overDis);
    player->isGloding = isGliding;
  }
}

}  // namespace hc
