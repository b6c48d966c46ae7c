#include "autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "city/target_marker.h"
#include "city/coin_pickup.h"
#include "core/manager_vars.h"
#include "enemies/damageable.h"
#include "platform/ads/ad_network.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/targeting_overlay.h"

namespace hc::autoplay {

namespace {

// A finger lifts and comes down again no faster than a quick player's.
constexpr float kTapGapSeconds = 0.2f;
// How the view answers a sideways drag, as a player's thumb learns it: about this many pixels per degree.
constexpr float kDragPixelsPerDegree = 2.2f;
// The view is left alone while the target stands within this many degrees of the middle.
constexpr float kAimToleranceDegrees = 3;
// A drag only starts turning the view past the UI's drag threshold; the first step of a stroke goes that far.
constexpr float kFirstDragPixels = 11;
// Smaller steps than this are lost in the view's dead zone.
constexpr float kLeastDragPixels = 2.5f;
// A thumb's fastest sweep per frame, and how far one stroke goes before the finger lifts and comes down again.
constexpr float kMostDragPixels = 25;
constexpr float kStrokePixels = 200;
// Half the camera's lag is made up each frame, so the view settles instead of swinging past.
constexpr float kAimGain = 0.5f;
// An up or down drag tilts the view a tenth of a degree a pixel; the lock box is only a few degrees high.
constexpr float kTiltPixelsPerDegree = 10;
constexpr float kTiltToleranceDegrees = 1;
// Targets marked this far above their feet or more are tall (the mech).
constexpr float kTallTarget = 2;
// The gun hero's distance to its target, and how much of the lock box a tall target's height may fill.
constexpr float kGunKeep = 10;
constexpr float kBoxFill = 0.75f;
// A target this far above the camera is looked up at.
constexpr float kHighAbove = 4;

const std::string kHud = "GameUI/Canvas/MainPanel";
const std::string kRankUp = "GameUI/Canvas/RankUpPanel";
const std::string kGameOver = "GameUI/Canvas/GameOverPanel";
const std::string kMissionDone = "GameUI/Canvas/MessionPanel";
const std::string kGameSettings = "GameUI/Canvas/SettingPanel";
const std::string kGuide = "GameUI/Guide";

// The mission board's instructions the bot follows by hand; a told step starts "Finsh" once it is done.
const std::string kTellsStickUp = "向上推动摇杆";
const std::string kTellsStickDown = "向下推动摇杆";
const std::string kTellsDone = "Finsh";
// How near a fighter has to be to matter more than the mission's marked place.
constexpr float kFightBeforeMarker = 20;
// How far above the melee hero a fighter may be and still be worth walking at.
constexpr float kHighestForFists = 4;
// The street route is planned again this often, or when its goal has moved this far.
constexpr float kReplanSeconds = 1;
constexpr float kReplanDistance = 3;
// A route corner nearer than this counts as reached.
constexpr float kCornerReached = 1;
// The stick pushed for most of this long with the hero moved less than this: it stands against something.
constexpr float kStuckSeconds = 1.5f;
constexpr float kStuckDistance = 1;
// The step aside then taken, and for how long.
constexpr float kDetourDistance = 8;
constexpr float kDetourSeconds = 1.5f;

bool HeroIsHulk() { return ManagerVars::GetManagerVars().gameDefaultConfig.isHulk; }

int HitPoints(SceneObject& o) {
  Damageable* body = o.GetBehaviourInChildren<Damageable>();
  return body ? body->GetHP() : 0;
}

}  // namespace

AutoplayBot::AutoplayBot(World& world, const RunSettings& settings, Fingers& fingers)
    : world_(world), settings_(settings), fingers_(fingers), random_(settings.seed ^ 0x9e3779b97f4a7c15ull) {}

void AutoplayBot::Tap(const Vec2& at) {
  fingers_.Down(frame_, kTapFinger, at);
  fingers_.Up(frame_, kTapFinger, at);
  nextTapFrame_ = frame_ + FramesOf(kTapGapSeconds);
}

bool AutoplayBot::TapIfPressable(ScreenView& view, const std::string& path) {
  if (frame_ < nextTapFrame_ || !view.Pressable(path)) return false;
  Tap(ScreenView::CentreOf(*view.At(path)));
  return true;
}

bool AutoplayBot::TapIfReachable(ScreenView& view, const std::string& path) {
  if (frame_ < nextTapFrame_ || !view.Reachable(path)) return false;
  Tap(ScreenView::CentreOf(*view.At(path)));
  return true;
}

void AutoplayBot::HoldStick(ScreenView& view, const Vec2& value) {
  SceneObject* stickObject = view.At(kHud + "/MoveJoystick");
  Joystick* stick = stickObject && stickObject->activeInHierarchy() ? stickObject->GetBehaviour<Joystick>() : nullptr;
  if (!stick) {
    ReleaseStick();
    return;
  }
  const Vec2 centre = ScreenView::CentreOf(*stickObject);
  auto c = RectTransformUtility::GetWorldCorners(*stickObject);
  auto* rt = stickObject->GetBehaviour<RectTransform>();
  const float pixelsPerUnit = rt && rt->rect().width > 0 ? (c[2].x - c[0].x) / rt->rect().width : 1.0f;
  if (!stickHeld_) {
    fingers_.Down(frame_, kStickFinger, centre);
    stickHeld_ = true;
    stickCentre_ = centre;
    stickAt_ = centre;
  }
  // A thumb rests while the way stays the same: the finger moves only when the direction changes.
  const Vec2 to = centre + value * stick->effectiveRadius() * pixelsPerUnit;
  if (std::abs(to.x - stickAt_.x) + std::abs(to.y - stickAt_.y) < 2.0f) return;
  fingers_.Move(frame_, kStickFinger, to);
  stickAt_ = to;
}

void AutoplayBot::ReleaseStick() {
  if (!stickHeld_) return;
  fingers_.Up(frame_, kStickFinger, stickCentre_);
  stickHeld_ = false;
}

void AutoplayBot::ReleaseAim() {
  if (!aimHeld_) return;
  fingers_.Up(frame_, kAimFinger, aimAt_);
  aimHeld_ = false;
}

bool AutoplayBot::FreeDragPoint(ScreenView& view, Vec2& at) const {
  SceneObject* area = view.At(kHud + "/CameraRotate");
  if (!area || !area->activeInHierarchy()) return false;
  auto c = RectTransformUtility::GetWorldCorners(*area);
  const EventSystem& events = world_.Service<EventSystem>();
  // Right of the middle first (the stick sits bottom left, the buttons bottom right, the board at the top),
  // then outward over the area until a press there lands on the area itself.
  static constexpr float kTries[][2] = {{0.62f, 0.5f}, {0.55f, 0.55f}, {0.7f, 0.6f}, {0.5f, 0.45f}, {0.4f, 0.55f},
                                        {0.62f, 0.7f}, {0.45f, 0.7f}, {0.3f, 0.6f},  {0.75f, 0.45f}, {0.5f, 0.3f},
                                        {0.35f, 0.4f}, {0.8f, 0.7f}};
  for (const auto& t : kTries) {
    const Vec2 p(c[0].x + (c[2].x - c[0].x) * t[0], c[0].y + (c[2].y - c[0].y) * t[1]);
    if (events.Raycast(p) == area) {
      at = p;
      return true;
    }
  }
  return false;
}

// The view turns as a player turns it: a drag sideways on the screen's free area, in steps a thumb makes,
// until the target stands near the middle. A tall target (the crosshair locks on its feet and on the mark
// above them alike) is also tilted on to by a drag up or down, its middle at the middle of the view.
// Nothing turns while no target is about.
void AutoplayBot::AimAt(ScreenView& view, const SceneObject* target) {
  Camera* cam = Camera::main(world_);
  if (!target || !cam) {
    ReleaseAim();
    return;
  }
  const Vec3 from = cam->object().position();
  const float rise = TallBy(*target);
  const Vec3 to = target->position() + Vec3(0, rise / 2, 0);
  const Vec3 f = cam->object().forward();
  const Vec3 r = cam->object().right();
  const float dx = to.x - from.x, dz = to.z - from.z;
  const float ahead = dx * f.x + dz * f.z, aside = dx * r.x + dz * r.z;
  if (std::abs(ahead) + std::abs(aside) < 1e-3f) {
    ReleaseAim();
    return;
  }
  const float degrees = std::atan2(aside, ahead) * 57.29578f;  // right of the middle is positive
  float up = 0;  // above the middle is positive
  // A tall target, or one flying well above the view (a helicopter), is tilted on to as well.
  if (rise > 0 || to.y - from.y > kHighAbove)
    up = (std::atan2(to.y - from.y, std::hypot(dx, dz)) - std::asin(std::clamp(f.y, -1.0f, 1.0f))) * 57.29578f;
  const bool turn = std::abs(degrees) >= kAimToleranceDegrees;
  const bool tilt = std::abs(up) >= kTiltToleranceDegrees;
  if (!turn && !tilt) {
    ReleaseAim();
    return;
  }
  if (!aimHeld_) {
    Vec2 at;
    if (!FreeDragPoint(view, at)) return;
    fingers_.Down(frame_, kAimFinger, at);
    aimHeld_ = true;
    aimDragging_ = false;
    aimStart_ = aimAt_ = at;
    return;
  }
  auto stepOf = [](float error, float pixelsPerDegree) {
    float step = std::clamp(error * pixelsPerDegree * kAimGain, -kMostDragPixels, kMostDragPixels);
    const float sign = step < 0 ? -1.0f : 1.0f;
    return std::abs(step) < kLeastDragPixels ? sign * kLeastDragPixels : step;
  };
  Vec2 step(turn ? stepOf(degrees, kDragPixelsPerDegree) : 0, tilt ? stepOf(up, kTiltPixelsPerDegree) : 0);
  if (!aimDragging_) {
    const float len = std::hypot(step.x, step.y);
    if (len < kFirstDragPixels) step *= kFirstDragPixels / len;
  }
  aimDragging_ = true;
  aimAt_ += step;
  fingers_.Move(frame_, kAimFinger, aimAt_);
  // A long sweep: lift and start again where the area is free.
  if (std::abs(aimAt_.x - aimStart_.x) > kStrokePixels || std::abs(aimAt_.y - aimStart_.y) > kStrokePixels)
    ReleaseAim();
}

// How far above its feet the crosshair marks a target, when that is more than a body's height: 0 for others.
float AutoplayBot::TallBy(const SceneObject& target) {
  const TargetMarker* tag = target.GetBehaviour<TargetMarker>();
  return tag && tag->PosUIOff.y >= kTallTarget ? tag->PosUIOff.y : 0;
}

// How near the gun hero stands to a target: near enough to hit it, and, for a tall one, far enough that its
// feet and its mark both fit the lock box with room to spare.
float AutoplayBot::GunKeep(const SceneObject& target) const {
  const float rise = TallBy(target);
  Camera* cam = Camera::main(world_);
  const TargetingOverlay* overlay = Overlay();
  SceneObject* hero = world_.FindWithTag("Player");
  if (rise <= 0 || !cam || !overlay || !hero) return kGunKeep;
  const float box = (1 - overlay->area().y) * cam->fieldOfView / 57.29578f;  // the box's height, radians
  const float fromCamera = rise / std::tan(box * kBoxFill);
  return std::max(kGunKeep, fromCamera - FlatDistance(cam->object().position(), hero->position()));
}

// The target stands in the box drawn round the middle of the screen, where the crosshair locks on.
bool AutoplayBot::InLockBox(const SceneObject& target) const {
  Camera* cam = Camera::main(world_);
  const TargetingOverlay* overlay = Overlay();
  if (!cam || !overlay) return true;
  const Vec2 margins = overlay->area();
  auto inside = [&](const Vec3& p) {
    const Vec3 v = cam->WorldToViewportPoint(p);
    return v.z > 0 && v.x >= margins.x / 2 && v.x <= 1 - margins.x / 2 && v.y >= margins.y / 2 &&
           v.y <= 1 - margins.y / 2;
  };
  return inside(target.position()) && inside(target.position() + Vec3(0, TallBy(target), 0));
}

// The stick moves the hero relative to the camera: up is the camera's flat forward, right its flat right.
Vec2 AutoplayBot::StickToward(const Vec3& from, const Vec3& to) const {
  const float len = FlatDistance(from, to);
  if (len < 1e-3f) return {0, 0};
  const Vec3 d((to.x - from.x) / len, 0, (to.z - from.z) / len);
  Camera* cam = Camera::main(world_);
  if (!cam) return {d.x, d.z};
  const Vec3 f = cam->object().forward();
  const Vec3 r = cam->object().right();
  const float fl = std::hypot(f.x, f.z);
  const float rl = std::hypot(r.x, r.z);
  if (fl < 1e-3f || rl < 1e-3f) return {d.x, d.z};
  return {(d.x * r.x + d.z * r.z) / rl, (d.x * f.x + d.z * f.z) / fl};
}

Vec3 AutoplayBot::WayTo(const Vec3& at, const Vec3& goal) {
  // Standing still against something while the stick pushed: a step to one side, then the route again.
  if (frame_ >= stuckCheckFrame_) {
    const int64_t window = FramesOf(kStuckSeconds);
    if (pushedFrames_ * 4 > window * 3 && FlatDistance(at, lastAt_) < kStuckDistance) {
      const float len = std::max(FlatDistance(at, goal), 1e-3f);
      const Vec3 toward((goal.x - at.x) / len, 0, (goal.z - at.z) / len);
      const float side = random_.Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
      detour_ = at + Vec3(-toward.z * side, 0, toward.x * side) * kDetourDistance - toward * (kDetourDistance / 2);
      detourUntil_ = frame_ + FramesOf(kDetourSeconds);
      replanFrame_ = 0;
    }
    lastAt_ = at;
    pushedFrames_ = 0;
    stuckCheckFrame_ = frame_ + window;
  }
  ++pushedFrames_;
  if (frame_ < detourUntil_) return detour_;

  if (frame_ >= replanFrame_ || FlatDistance(goal, routeGoal_) > kReplanDistance) {
    route_ = world_.Service<NavMesh>().FindPath(at, goal);
    routeNext_ = 0;
    routeGoal_ = goal;
    replanFrame_ = frame_ + FramesOf(kReplanSeconds);
  }
  while (routeNext_ < route_.size() && FlatDistance(route_[routeNext_], at) < kCornerReached) ++routeNext_;
  // No route (the hero off the walkable ground, in the air, or the goal cut off): straight at it.
  if (routeNext_ >= route_.size()) return goal;
  return route_[routeNext_];
}

// The nearest fighter; when none is about, the nearest passer-by (whose fall raises the crime level, which
// is what brings the fighters in free roam).
SceneObject* AutoplayBot::NearestEnemy(const Vec3& from, float within, float highest) const {
  SceneObject* best[2] = {nullptr, nullptr};
  float bestD[2] = {within * within, within * within};
  for (SceneObject* o : world_.FindAllWithTag("Enemy")) {
    if (o->pendingDestroy() || !o->activeInHierarchy() || HitPoints(*o) <= 0) continue;
    const TargetMarker* tag = o->GetBehaviour<TargetMarker>();
    const int k = tag && tag->isNPC ? 1 : 0;
    const Vec3 p = o->position();
    if (p.y - from.y > highest) continue;
    const float d = (p.x - from.x) * (p.x - from.x) + (p.z - from.z) * (p.z - from.z);
    if (d < bestD[k]) {
      bestD[k] = d;
      best[k] = o;
    }
  }
  return best[0] ? best[0] : best[1];
}

SceneObject* AutoplayBot::NearestCoin(const Vec3& from, float within) const {
  SceneObject* best = nullptr;
  float bestD = within * within;
  for (CoinPickup* m : world_.FindObjectsOfType<CoinPickup>()) {
    SceneObject& o = m->object();
    if (o.pendingDestroy()) continue;
    const Vec3 p = o.position();
    const float d = (p.x - from.x) * (p.x - from.x) + (p.z - from.z) * (p.z - from.z);
    if (d < bestD) {
      bestD = d;
      best = &o;
    }
  }
  return best;
}

std::string AutoplayBot::BoardSays(ScreenView& view) const {
  if (!view.Shown(kHud + "/MessionBord/Info")) return {};
  const Text* text = view.At(kHud + "/MessionBord/Info")->GetBehaviour<Text>();
  return text ? text->text : std::string();
}

// The crosshair's overlay lives as long as the game scene: found once, not searched for each frame.
const TargetingOverlay* AutoplayBot::Overlay() const {
  if (!overlay_ || !overlay_->isActiveAndEnabled()) overlay_ = Handle<TargetingOverlay>(world_.FindObjectOfType<TargetingOverlay>());
  return overlay_.get();
}

SceneObject* AutoplayBot::Marked() const {
  const TargetingOverlay* overlay = Overlay();
  SceneObject* o = overlay ? overlay->tartgetPos.get() : nullptr;
  return o && o->activeInHierarchy() && !o->pendingDestroy() ? o : nullptr;
}

void AutoplayBot::Think() {
  ++frame_;
  ScreenView view(world_);
  if (view.scene() != scene_) {
    scene_ = view.scene();
    ReleaseStick();  // the old scene's stick went with it
    ReleaseAim();
    revivedThisGame_ = false;
    heroPicked_ = levelPicked_ = shopPicked_ = false;
    sceneFrame_ = frame_;
    mechWalkFrom_ = -1;
    mechErrandDone_ = holdFlights_ = fireHeld_ = false;
    mechRides_ = 0;
  }
  // An advert holds the screen until it ends by itself: a patient player waits it out.
  if (world_.Service<AdService>().network().screen().showing) {
    ReleaseStick();
    ReleaseAim();
    return;
  }
  if (view.At(kHud)) Game(view);
  else if (view.At("Canvas/MainPanel")) Menu(view);
  // Anything else (the splash, a loading screen) plays by itself.
}

void AutoplayBot::Menu(ScreenView& view) {
  // Panels over the menu first, the topmost kinds before the ones under them.
  if (view.Shown("Canvas/SignPanel")) {
    // The claim once a press there reaches it (the menu's first frame still lies under the loading screen).
    if (!signedIn_ && TapIfReachable(view, "Canvas/SignPanel/GetBtn")) {
      signedIn_ = true;
      return;
    }
    TapIfPressable(view, "Canvas/SignPanel/CloseBtn");
    return;
  }
  if (view.Shown("Canvas/GiftPanel") && !giftTaken_) {
    // The gift's hero for a video, once a run.
    for (const char* get : {"Canvas/GiftPanel/GetBtn", "Canvas/GiftPanel/Board/GetBtn"})
      if (TapIfPressable(view, get)) {
        giftTaken_ = true;
        return;
      }
  }
  for (const char* p : {"Canvas/GiftPanel", "Canvas/AchievementPanel", "Canvas/SettingPanel"})
    if (view.Shown(p)) {
      TapIfPressable(view, std::string(p) + "/CloseBtn");
      return;
    }
  if (view.Shown("Canvas/ChooseRolePanel")) {
    const std::string panel = "Canvas/ChooseRolePanel";
    // The offer of a stronger hero: take it (for a video) only when that is the hero asked for.
    if (view.Shown(panel + "/UserStrengthInGame")) {
      TapIfPressable(view, panel + (settings_.hero > 0 ? "/UserStrengthInGame/YesBtn" : "/UserStrengthInGame/NoBtn"));
      return;
    }
    if (ShopForHero(view)) return;
    if (!heroPicked_) {
      if (TapIfPressable(view, panel + "/ChooseRoleBord/RoleGroup/Role" + std::to_string(settings_.hero))) heroPicked_ = true;
      return;
    }
    if (TapIfPressable(view, panel + "/PlayBtn")) return;
    // A locked hero: bought with coins when the purse allows, else used once for a video.
    if (TapIfPressable(view, panel + "/NoHave/Buy")) return;
    TapIfPressable(view, panel + "/NoHave/Free");
    return;
  }
  if (view.Shown("Canvas/ChooseLevelPanel")) {
    const std::string panel = "Canvas/ChooseLevelPanel";
    if (!levelPicked_) {
      if (frame_ < nextTapFrame_) return;
      SceneObject* content = view.At(panel + "/Scroll View/Viewport/Content");
      const size_t want = static_cast<size_t>(std::max(settings_.level, 1) - 1);
      // A level still locked on this save is reached the way a player reaches it: the highest open level
      // below it is played first, and the complete panel's Next leads on from there.
      for (size_t i = want + 1; content && i-- > 0;) {
        SceneObject* entry = i < content->childCount() ? content->GetChild(i) : nullptr;
        SceneObject* node = entry ? entry->Find("LevelNode") : nullptr;
        if (!node || !view.Pressable(node->path())) continue;
        if (i != want)
          log::Info("autoplay: level {} is locked on this save; playing level {} first to unlock it", want + 1, i + 1);
        Tap(ScreenView::CentreOf(*node));
        levelPicked_ = true;
        return;
      }
      log::Warning("autoplay: the level list offers no open level up to {}; playing the one it offers", want + 1);
      levelPicked_ = true;
    }
    TapIfPressable(view, panel + "/GoBtn");
    return;
  }
  if (!giftTaken_ && !giftOpened_ && TapIfPressable(view, "Canvas/MainPanel/GiftBtn")) {
    giftOpened_ = true;
    return;
  }
  const char* mode = settings_.mode == "mission" ? "Canvas/MainPanel/MissionBtn"
                     : settings_.mode == "siege" ? "Canvas/MainPanel/SiegeBtn"
                                                 : "Canvas/MainPanel/GtaBtn";
  TapIfPressable(view, mode);
}

void AutoplayBot::Game(ScreenView& view) {
  NoticeNewGame(view);
  if (view.Shown(kGameOver)) {
    ReleaseStick();
    ReleaseAim();
    if (overSince_ < 0) overSince_ = frame_;
    // Only a panel that stays is a game over: a scene loaded again switches its panel on for a moment.
    if (frame_ - overSince_ < FramesOf(0.5f)) return;
    // One revival a game for a video, then home; home too when no video comes within a few seconds.
    if (!revivedThisGame_ && TapIfPressable(view, kGameOver + "/RevivalBtn")) {
      revivedThisGame_ = true;
      ++revives_;
      return;
    }
    if (revivedThisGame_ || frame_ - overSince_ > FramesOf(5)) TapIfPressable(view, kGameOver + "/HomeBtn");
    return;
  }
  overSince_ = -1;
  if (GoShopping(view)) return;
  if (view.Shown(kMissionDone)) {
    ReleaseStick();
    ReleaseAim();
    // The next level when there is one, else home.
    // A mission's next level is a game of its own (one revival each); the siege's next round goes on with
    // the same game.
    if (TapIfPressable(view, kMissionDone + "/NextBtn") && settings_.mode == "mission") revivedThisGame_ = false;
    else if (!view.Shown(kMissionDone + "/NextBtn")) TapIfPressable(view, kMissionDone + "/HomeBtn");
    return;
  }
  if (view.Shown(kRankUp)) {
    ReleaseStick();
    ReleaseAim();
    // Take the rewards in turn, plainly where the panel allows (coins, a normal-attack upgrade, a
    // special-skill upgrade), else through a video (a new skill is only offered that way).
    static const char* kChoices[] = {"/GetCoin/PlainBtn", "/GetFitLevelUp/PlainBtn", "/GetSkillLevelUp/PlainBtn",
                                     "/GetNewSkill/VideoBtn", "/GetCoin/VideoBtn"};
    for (int k = 0; k < 5; ++k) {
      const int c = k < 3 ? (rankUpChoice_ + k) % 3 : k;
      if (TapIfPressable(view, kRankUp + kChoices[c])) {
        if (k < 3) rankUpChoice_ = c + 1;
        return;
      }
    }
    return;
  }
  if (view.Shown(kGameSettings)) {
    TapIfPressable(view, kGameSettings + "/CloseBtn");
    return;
  }
  if (view.Shown(kGuide)) {
    FollowTutorial(view);
    return;
  }
  LeaveTutorial();
  RememberTold(BoardSays(view));  // read before the OK button puts it away
  if (view.Shown(kHud + "/MessionBord") && TapIfPressable(view, kHud + "/MessionBord/OkBtn")) return;
  if (!view.Shown(kHud)) {
    ReleaseStick();
    ReleaseAim();
    return;
  }
  Fight(view);
}

void AutoplayBot::Fight(ScreenView& view) {
  SceneObject* hero = world_.FindWithTag("Player");
  if (!hero || !hero->activeInHierarchy()) {
    ReleaseStick();
    ReleaseAim();
    return;
  }
  const Vec3 at = hero->position();
  const bool hulk = HeroIsHulk();
  // A look round a few times a second, as a player's eyes would; between looks the bot keeps its target
  // while it stands.
  if (frame_ >= nextLookFrame_) {
    // The melee hero leaves what flies overhead alone: no punch reaches it, and standing under it only
    // gets the hero shot.
    SceneObject* e = NearestEnemy(at, 120, hulk ? kHighestForFists : 1e9f);
    if ((!hulk || view.Pressable(kHud + "/DownISBtn")) && settings_.mode != "siege")
      if (SceneObject* h = HelicopterToShoot(at)) e = h;
    SceneObject* c = NearestCoin(at, 25);
    enemy_ = e ? e->handle() : ObjectRef();
    coin_ = c ? c->handle() : ObjectRef();
    nextLookFrame_ = frame_ + FramesOf(0.25f);
  }
  SceneObject* enemy = enemy_.get();
  if (enemy && (enemy->pendingDestroy() || !enemy->activeInHierarchy() || HitPoints(*enemy) <= 0)) enemy = nullptr;
  SceneObject* coin = coin_.get();
  if (coin && (coin->pendingDestroy() || !coin->activeInHierarchy())) coin = nullptr;
  // A mission's mech: board it when the HUD offers it, and leave it again after a while aboard.
  if (MechRideWanted(at) && TapIfPressable(view, kHud + "/UpISBtn")) {
    boardedFrame_ = frame_;
    return;
  }
  if (view.Pressable(kHud + "/DownISBtn")) {
    if (boardedFrame_ < 0) boardedFrame_ = frame_;
    if (frame_ - boardedFrame_ > FramesOf(40) && !MechHunting(at) && TapIfPressable(view, kHud + "/DownISBtn")) {
      boardedFrame_ = -1;
      return;
    }
  }
  if (!hulk) Fly(view);

  // A mission's stick lesson: the stick pushed the way the board says, and let go once it says done.
  const std::string told = RememberTold(BoardSays(view));
  if (told.rfind(kTellsStickUp, 0) == 0 || told.rfind(kTellsStickDown, 0) == 0) {
    HoldStick(view, told.rfind(kTellsStickUp, 0) == 0 ? Vec2(0, 1) : Vec2(0, -1));
    ReleaseAim();
    return;
  }
  if (told.rfind(kTellsDone + "  " + "向", 0) == 0) {
    ReleaseStick();
    ReleaseAim();
    return;
  }
  // The mission's marker: something to defeat (the mech) is the target; a place is where to go once no
  // fighter stands near.
  SceneObject* marked = Marked();
  if (marked && HitPoints(*marked) > 0) {
    enemy = marked;
  } else if (marked && (!enemy || FlatDistance(enemy->position(), at) > kFightBeforeMarker)) {
    enemy = nullptr;
    coin = nullptr;
  } else {
    marked = nullptr;
  }

  SceneObject* mech = MechToBoard(view, at);
  if (!mech && PropErrand(view, at, enemy)) return;

  Vec3 goal;
  float keep = 0;  // how near to go
  if (mech) {
    goal = mech->position();
    enemy = nullptr;
  } else if (marked && !enemy) {
    goal = marked->position();
  } else if (coin && (!enemy || FlatDistance(enemy->position(), at) > 15)) {
    goal = coin->position();
  } else if (enemy) {
    goal = enemy->position();
    keep = hulk ? 1.5f : GunKeep(*enemy);
  } else {
    // Nobody about: walk the streets so the city sends someone, a new goal every few seconds.
    if (frame_ >= wanderUntil_) {
      // Drawn one by one (z first, as the shipped build always drew them): the order of a call's
      // arguments is the compiler's choice, and one seed must give one game whatever builds it.
      const float dz = random_.Range(-60.0f, 60.0f), dx = random_.Range(-60.0f, 60.0f);
      wanderGoal_ = at + Vec3(dx, 0, dz);
      wanderUntil_ = frame_ + FramesOf(6);
    }
    goal = wanderGoal_;
  }
  if (RaceGoal(at, goal)) keep = 0;
  const float dist = FlatDistance(goal, at);
  Vec2 stick{0, 0};
  if (dist > keep + 0.5f) stick = StickToward(at, WayTo(at, goal));
  else if (enemy && !hulk && InLockBox(*enemy)) {
    // In range and under the crosshair: circle the target so its shots miss more often. Out of the lock box
    // the hero stands while the view turns on to it; circling, the turn would trail behind for good.
    const Vec2 toward = StickToward(at, goal);
    stick = Vec2(-toward.y, toward.x) * 0.6f;
  }
  StandOffFromHelicopter(enemy, at, stick);
  HoldStick(view, stick);
  // The crosshair on the target: the view turns toward it while the stick finger walks.
  AimAt(view, enemy);
  if (MechWeapons(view, enemy, at)) return;

  const PlayerConfig& p = ManagerVars::GetManagerVars().playerConfig;
  // Hurt: the gift heal first.
  if (p.defcultHP > 0 && p.HP * 2 < p.defcultHP && TapIfPressable(view, kHud + "/GiftGroup/Heal")) return;
  if (ClearCrimeWhenHunted(view)) return;
  if (!enemy) return;
  const float range = hulk ? 6 : 40;
  if (FlatDistance(enemy->position(), at) > range) return;
  // Now and then the other normal attack and special skill, as a player tries them.
  if (!hulk && frame_ >= nextSwitchFrame_) {
    const char* kSwitches[] = {"/FitBord/NormalSwitch", "/FitBord/SpecialSwitch"};
    if (TapIfPressable(view, kHud + kSwitches[switchCursor_ % 2])) {
      ++switchCursor_;
      nextSwitchFrame_ = frame_ + FramesOf(25);
      return;
    }
  }
  // The HUD's attack, gift and skill buttons for this hero, each pressed when it takes presses (a cooling
  // or not-yet-earned button does not), in turn so each comes round.
  static const std::vector<std::string> kIron = {
      "/FitBord/IronSkill0", "/FitBord/IronSkill1", "/FitBord/IronSkill2", "/FitBord/IronSkill3",
      "/FitBord/IronSkill4", "/GiftGroup/GiftEnergy", "/GiftGroup/GiftPower", "/IsFit/IsFireBtn",
      "/IsFit/IsRocketBtn"};
  static const std::vector<std::string> kHulk = {
      "/HulkFitBtn/FitBtn", "/HulkSkillBtnGroup/HulkSkill0", "/HulkSkillBtnGroup/HulkSkill1",
      "/HulkSkillBtnGroup/HulkSkill2", "/HulkSkillBtnGroup/HulkSkill3", "/GiftGroup/GiftEnergy",
      "/GiftGroup/GiftPower", "/IsFit/IsFireBtn", "/IsFit/IsRocketBtn"};
  const std::vector<std::string>& buttons = hulk ? kHulk : kIron;
  for (size_t k = 0; k < buttons.size(); ++k) {
    const size_t i = (static_cast<size_t>(attackCursor_) + k) % buttons.size();
    if (TapIfPressable(view, kHud + buttons[i])) {
      attackCursor_ = static_cast<int>(i + 1);
      return;
    }
  }
  // Iron flies now and then when the HUD offers flight.
  if (!hulk && frame_ >= nextFlightFrame_ && TapIfPressable(view, kHud + "/FlyBord/GlidingBtn"))
    nextFlightFrame_ = frame_ + FramesOf(20);
}

void AutoplayBot::Fly(ScreenView& view) {
  const std::string knob = kHud + "/FlyBord/FlyBtn";
  SceneObject* button = view.At(knob);
  if (!button || !view.Shown(knob)) {
    if (flightStep_ == 1 || flightStep_ == 2) fingers_.Up(frame_, kFlyFinger, flyFrom_);
    flightStep_ = 0;
    return;
  }
  switch (flightStep_) {
    case 0:  // on the ground: a flight every half minute or so
      if (holdFlights_ || frame_ < flightStepFrame_ + FramesOf(30)) return;
      flyFrom_ = ScreenView::CentreOf(*button);
      fingers_.Down(frame_, kFlyFinger, flyFrom_);
      flightStep_ = 1;
      flightStepFrame_ = frame_;
      return;
    case 1:  // dragged up and held: the hero climbs
      fingers_.Move(frame_, kFlyFinger, flyFrom_ + Vec2(0, std::min<float>(90, 10.0f * static_cast<float>(frame_ - flightStepFrame_))));
      if (frame_ - flightStepFrame_ > FramesOf(2)) {
        fingers_.Up(frame_, kFlyFinger, flyFrom_ + Vec2(0, 90));
        flightStep_ = 2;
        flightStepFrame_ = frame_;
      }
      return;
    case 2:  // hovering, a glide on the way; then a tap on the fly button lands
      if (frame_ - flightStepFrame_ == FramesOf(4)) TapIfPressable(view, kHud + "/FlyBord/GlidingBtn");
      if (frame_ - flightStepFrame_ < FramesOf(12)) return;
      fingers_.Down(frame_, kFlyFinger, flyFrom_);
      flightStep_ = 3;
      return;
    default:
      fingers_.Up(frame_, kFlyFinger, flyFrom_);
      flightStep_ = 0;
      flightStepFrame_ = frame_;
      return;
  }
}

}  // namespace hc::autoplay
