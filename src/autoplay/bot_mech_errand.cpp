// The bot's errands with the mech and the helicopters: in free roam it walks to the parked mech, boards
// it when the HUD offers it, holds its gun on what it fights, launches its missiles now and then and
// leaves it again (the leave button, after a while aboard); the gun hero takes a helicopter about as its
// target, so the crosshair locks on it and the gun and the rockets go after it, and the melee hero goes
// back to the mech for a helicopter and stays aboard until it is down.
#include <cmath>

#include "autoplay/autoplay_bot.h"
#include "core/manager_vars.h"
#include "enemies/helicopter_move.h"
#include "enemies/mech_ctrl.h"
#include "platform/scene_object.h"

namespace hc::autoplay {

namespace {

const std::string kHud = "GameUI/Canvas/MainPanel";
// A while in the city first, unless a helicopter comes sooner.
constexpr float kMechAfterSeconds = 20;
// The walk is given up after this long (the mech out of reach).
constexpr float kMechWalkSeconds = 120;
// What the mech's gun is held on, and how often its missile button is pressed.
constexpr float kMechGunReach = 40;
constexpr float kMissileEverySeconds = 4;
// A helicopter this near (flat) is the gun hero's target before anything on the ground.
constexpr float kHelicopterReach = 70;
// Nearer than this (flat) it hovers too high over the hero for the view: the hero backs away.
constexpr float kHelicopterStandOff = 32;

}  // namespace

SceneObject* AutoplayBot::MechToBoard(ScreenView& view, const Vec3& at) {
  if (settings_.mode != "gta") return nullptr;
  // A helicopter over the melee hero sends it back to the mech.
  if (mechErrandDone_ && MechHunting(at) && !view.Pressable(kHud + "/DownISBtn")) {
    mechErrandDone_ = false;
    mechWalkFrom_ = -1;
  }
  if (mechErrandDone_) return nullptr;
  if (view.Pressable(kHud + "/DownISBtn")) {
    // Aboard: the walk is over.
    mechErrandDone_ = true;
    mechRides_ = 1;
    holdFlights_ = false;
    return nullptr;
  }
  // The mech is walked to when a helicopter comes (its gun and missiles reach what flies), or after a
  // while in the city.
  if (frame_ - sceneFrame_ < FramesOf(kMechAfterSeconds) && !HelicopterToShoot(at) && mechWalkFrom_ < 0)
    return nullptr;
  if (mechWalkFrom_ < 0) mechWalkFrom_ = frame_;
  if (frame_ - mechWalkFrom_ > FramesOf(kMechWalkSeconds)) {
    mechErrandDone_ = true;
    holdFlights_ = false;
    return nullptr;
  }
  SceneObject* best = nullptr;
  float bestD = 0;
  for (SceneObject* o : world_.FindAllWithTag("IS")) {
    const MechCtrl* mech = o->GetBehaviour<MechCtrl>();
    if (!mech || !mech->alive() || !mech->boardable() || !o->activeInHierarchy()) continue;
    const float d = FlatDistance(o->position(), at);
    if (!best || d < bestD) {
      best = o;
      bestD = d;
    }
  }
  // The flying hero walks: a mech is boarded from the ground.
  holdFlights_ = best != nullptr;
  return best;
}

bool AutoplayBot::MechHunting(const Vec3& at) const {
  return settings_.mode == "gta" && ManagerVars::GetManagerVars().gameDefaultConfig.isHulk && HelicopterToShoot(at);
}

bool AutoplayBot::MechRideWanted(const Vec3& at) const {
  return settings_.mode != "gta" || mechRides_ == 0 || MechHunting(at);
}

bool AutoplayBot::MechWeapons(ScreenView& view, const SceneObject* enemy, const Vec3& at) {
  const std::string fire = kHud + "/IsFit/IsFireBtn";
  const bool aboard = view.Pressable(kHud + "/DownISBtn");
  const bool shoot = aboard && enemy && FlatDistance(enemy->position(), at) < kMechGunReach && view.Pressable(fire);
  if (shoot && !fireHeld_) {
    fingers_.Down(frame_, kFireFinger, ScreenView::CentreOf(*view.At(fire)));
    fireHeld_ = true;
  } else if (!shoot && fireHeld_) {
    SceneObject* button = view.At(fire);
    fingers_.Up(frame_, kFireFinger, button ? ScreenView::CentreOf(*button) : Vec2(0, 0));
    fireHeld_ = false;
  }
  if (!aboard) return false;
  if (enemy && frame_ >= nextMissileFrame_ && TapIfPressable(view, kHud + "/IsFit/IsRocketBtn"))
    nextMissileFrame_ = frame_ + FramesOf(kMissileEverySeconds);
  return true;
}

void AutoplayBot::StandOffFromHelicopter(const SceneObject* target, const Vec3& at, Vec2& stick) const {
  if (!target || !target->GetBehaviour<HelicopterMove>()) return;
  if (FlatDistance(target->position(), at) >= kHelicopterStandOff) return;
  stick = StickToward(target->position(), at);  // from it to the hero: away
}

SceneObject* AutoplayBot::HelicopterToShoot(const Vec3& at) const {
  SceneObject* best = nullptr;
  float bestD = kHelicopterReach;
  for (HelicopterMove* h : world_.FindObjectsOfType<HelicopterMove>()) {
    SceneObject& o = h->object();
    if (o.pendingDestroy() || !o.activeInHierarchy() || h->GetHP() <= 0) continue;
    const float d = FlatDistance(o.position(), at);
    if (d < bestD) {
      best = &o;
      bestD = d;
    }
  }
  return best;
}

}  // namespace hc::autoplay
