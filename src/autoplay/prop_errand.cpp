// The bot's errand with props: in free roam the melee hero now and then walks to a telegraph pole, picks it
// up with the HUD's pick-up button, carries it into the next fight (the attack button then swings it) and
// throws it at a fighter with the throw button. A pick-up the HUD offers on the way (a burning tank's gun)
// is taken too.
#include <cmath>

#include "autoplay/autoplay_bot.h"
#include "city/throwable_prop.h"
#include "city/thrown_prop.h"
#include "core/manager_vars.h"
#include "platform/scene_object.h"

namespace hc::autoplay {

namespace {

const std::string kPickUp = "GameUI/Canvas/MainPanel/HulkFitBtn/GetThingBtn";
const std::string kThrow = "GameUI/Canvas/MainPanel/HulkFitBtn/ThrowThingBtn";
// A pole is looked for this far away, and the walk to it given up after this long.
constexpr float kPoleSearch = 80;
constexpr float kWalkSeconds = 25;
// Between errands; and how long a prop is carried before it is thrown at a fighter this near, or at all.
constexpr float kErrandGapSeconds = 45;
constexpr float kCarrySeconds = 6;
constexpr float kThrowAtWithin = 20;
constexpr float kLongestCarrySeconds = 30;
constexpr float kSwingWithin = 3;
const std::string kAttack = "GameUI/Canvas/MainPanel/HulkFitBtn/FitBtn";
// A fighter this near is fought first.
constexpr float kFightFirst = 25;

}  // namespace

SceneObject* AutoplayBot::NearestPole(const Vec3& from) const {
  SceneObject* best = nullptr;
  float bestD = kPoleSearch;
  for (ThrowableProp* p : world_.FindObjectsOfType<ThrowableProp>()) {
    SceneObject& o = p->object();
    if (p->bePick || o.pendingDestroy() || o.GetBehaviour<ThrownProp>()) continue;
    const float d = FlatDistance(o.position(), from);
    if (d < bestD) bestD = d, best = &o;
  }
  return best;
}

bool AutoplayBot::PropErrand(ScreenView& view, const Vec3& at, const SceneObject* enemy) {
  if (settings_.mode != "gta" || !ManagerVars::GetManagerVars().gameDefaultConfig.isHulk) return false;
  // A race, run or on the way to its start, comes first.
  if (Vec3 raceGoal; RaceGoal(at, raceGoal)) return false;
  const bool fighterNear = enemy && FlatDistance(enemy->position(), at) < kThrowAtWithin;
  if (view.Shown(kThrow)) {
    if (heldSinceFrame_ < 0) heldSinceFrame_ = frame_;
    propWalkFrame_ = -1;
    const int64_t carried = frame_ - heldSinceFrame_;
    if (((fighterNear && carried > FramesOf(kCarrySeconds)) || carried > FramesOf(kLongestCarrySeconds)) &&
        TapIfPressable(view, kThrow)) {
      heldSinceFrame_ = -1;
      nextPropFrame_ = frame_ + FramesOf(kErrandGapSeconds);
      return false;
    }
    // A fighter within a swing: the attack button pressed as fast as a finger taps, so each swing's press
    // comes before it ends and the held combo goes on to its next swing.
    if (enemy && FlatDistance(enemy->position(), at) < kSwingWithin) TapIfPressable(view, kAttack);
    return false;  // the fight goes on with the prop in hand
  }
  heldSinceFrame_ = -1;
  // Whatever the HUD offers to pick up is taken.
  if (view.Shown(kPickUp)) {
    TapIfPressable(view, kPickUp);
    ReleaseAim();
    HoldStick(view, {0, 0});
    return true;
  }
  if (frame_ < nextPropFrame_ || (enemy && FlatDistance(enemy->position(), at) < kFightFirst)) {
    propWalkFrame_ = -1;
    return false;
  }
  if (propWalkFrame_ < 0) propWalkFrame_ = frame_;
  SceneObject* pole = frame_ - propWalkFrame_ < FramesOf(kWalkSeconds) ? NearestPole(at) : nullptr;
  if (!pole) {
    propWalkFrame_ = -1;
    nextPropFrame_ = frame_ + FramesOf(kErrandGapSeconds);
    return false;
  }
  HoldStick(view, StickToward(at, WayTo(at, pole->position())));
  ReleaseAim();
  return true;
}

}  // namespace hc::autoplay
