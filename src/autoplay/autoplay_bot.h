#pragma once
// The autoplay player: looks at the screen each frame (which scene, which panels are up, which buttons take
// presses, where the hero, enemies and coins are) and answers with fingers only: taps on the menus and
// panels, the movement joystick held toward its target, the HUD's attack, gift and skill buttons pressed as
// they become ready. It never calls game code; everything it does reaches the game as pointer events, so
// a recording of its fingers replays the same game.
//
// One small state machine per screen: the splash (wait), the menu (sign in, pick the mode, the level and
// the hero, buy it or use it for a video), the game (fight, collect, level up, game over, mission
// complete).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/input_tape.h"
#include "autoplay/screen_view.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/world.h"

namespace hc {
class TargetingOverlay;
}

namespace hc::autoplay {

// How far apart two points are across the ground, whatever their heights: the bot's walks are planned so.
inline float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class AutoplayBot {
 public:
  AutoplayBot(World& world, const RunSettings& settings, Fingers& fingers);
  // Decides this frame's input; call before the frame runs.
  void Think();
  int revives() const { return revives_; }

 private:
  void Menu(ScreenView& view);
  void Game(ScreenView& view);
  void Fight(ScreenView& view);
  bool TapIfPressable(ScreenView& view, const std::string& path);
  // Pressable, and a press at its middle lands on it (nothing lies over it).
  bool TapIfReachable(ScreenView& view, const std::string& path);
  void Tap(const Vec2& at);
  void HoldStick(ScreenView& view, const Vec2& value);
  void ReleaseStick();
  // Turns the view toward `target` with a drag of its own finger on the view's free screen area.
  void AimAt(ScreenView& view, const SceneObject* target);
  void ReleaseAim();
  // A point where a press lands on the view's drag area itself (not on a panel lying over it), or false.
  bool FreeDragPoint(ScreenView& view, Vec2& at) const;
  Vec2 StickToward(const Vec3& from, const Vec3& to) const;
  const TargetingOverlay* Overlay() const;
  bool InLockBox(const SceneObject& target) const;
  static float TallBy(const SceneObject& target);
  float GunKeep(const SceneObject& target) const;
  // Where to walk now on the way to `goal`: the next corner of a street route (as a player who knows the
  // city walks round the blocks), or a step aside when the hero has stood still against something.
  Vec3 WayTo(const Vec3& at, const Vec3& goal);
  // The nearest fighter (else passer-by) within `within`, leaving out those more than `highest` above.
  SceneObject* NearestEnemy(const Vec3& from, float within, float highest) const;
  SceneObject* NearestCoin(const Vec3& from, float within) const;
  // What the HUD's mission board says now (empty while it shows nothing).
  std::string BoardSays(ScreenView& view) const;
  // What the overlay's mission marker points at, or null.
  SceneObject* Marked() const;
  int64_t FramesOf(float seconds) const {
    return std::max<int64_t>(1, static_cast<int64_t>(seconds / settings_.frameSeconds + 0.5f));
  }

  World& world_;
  RunSettings settings_;
  Fingers& fingers_;
  Random random_;  // the bot's own draws: the game's random source is left exactly as a player leaves it
  int64_t frame_ = 0;
  int64_t nextTapFrame_ = 0;
  // The stick finger, while held.
  bool stickHeld_ = false;
  Vec2 stickCentre_{0, 0};
  Vec2 stickAt_{0, 0};
  // What the bot is after, looked for again a few times a second.
  ObjectRef enemy_;
  ObjectRef coin_;
  mutable Handle<TargetingOverlay> overlay_;
  int64_t nextLookFrame_ = 0;
  std::string scene_;
  // Per game.
  bool revivedThisGame_ = false;
  bool heroPicked_ = false;
  bool levelPicked_ = false;
  bool signedIn_ = false;
  int rankUpChoice_ = 0;
  int64_t overSince_ = -1;  // the frame the game-over panel came up
  int attackCursor_ = 0;
  int revives_ = 0;
  Vec3 wanderGoal_{0, 0, 0};
  int64_t wanderUntil_ = 0;
  int64_t nextFlightFrame_ = 0;
  // A flight of the flying hero: a finger drags the fly button up to take off, lets go to hover, and a tap
  // on it lands again a while later.
  void Fly(ScreenView& view);
  int flightStep_ = 0;
  int64_t flightStepFrame_ = 0;
  Vec2 flyFrom_{0, 0};
  int64_t nextSwitchFrame_ = 0;
  int switchCursor_ = 0;
  int64_t boardedFrame_ = -1;
  bool giftOpened_ = false;  // the menu's gift panel opened once a run
  bool giftTaken_ = false;
  // The street route being walked, planned again when the goal moves or every little while.
  std::vector<Vec3> route_;
  size_t routeNext_ = 0;
  Vec3 routeGoal_{0, 0, 0};
  int64_t replanFrame_ = 0;
  // Standing still while the stick pushes: a step aside for a moment.
  Vec3 lastAt_{0, 0, 0};
  int64_t stuckCheckFrame_ = 0;
  int64_t pushedFrames_ = 0;
  Vec3 detour_{0, 0, 0};
  int64_t detourUntil_ = 0;
  // The aiming finger, while down on the view's drag area.
  bool aimHeld_ = false;
  Vec2 aimStart_{0, 0};
  Vec2 aimAt_{0, 0};
  bool aimDragging_ = false;
  // The mech and the helicopters (bot_mech_errand.cpp): the parked mech to walk to and board (null when
  // there is none to go for), its gun held and its missiles launched aboard (true while aboard), and a
  // helicopter for the gun hero to shoot down.
  SceneObject* MechToBoard(ScreenView& view, const Vec3& at);
  bool MechWeapons(ScreenView& view, const SceneObject* enemy, const Vec3& at);
  SceneObject* HelicopterToShoot(const Vec3& at) const;
  // In free roam one ride a game, so the fight goes on afterwards, and another for the melee hero when a
  // helicopter comes (it reaches what flies only from the mech), which it stays aboard to shoot down.
  bool MechRideWanted(const Vec3& at) const;
  bool MechHunting(const Vec3& at) const;
  // A helicopter hovers high over the hero, out of the view's reach: the stick backs away from it until it
  // flies low enough ahead for the crosshair to lock it.
  void StandOffFromHelicopter(const SceneObject* target, const Vec3& at, Vec2& stick) const;
  int mechRides_ = 0;
  int64_t sceneFrame_ = 0;
  int64_t mechWalkFrom_ = -1;
  bool mechErrandDone_ = false;
  bool holdFlights_ = false;
  bool fireHeld_ = false;
  int64_t nextMissileFrame_ = 0;
  static constexpr int kFireFinger = 8;
  // Each game's own start (a scene loaded again is a new game too).
  void NoticeNewGame(ScreenView& view);
  ObjectRef hudSeen_;
  int64_t gameStartFrame_ = 0;
  // The city's races (bot_races.cpp): where to go while one is on or about to be started; false to play on.
  bool RaceGoal(const Vec3& at, Vec3& goal);
  bool raced_ = false;
  int64_t racingFrame_ = -1000000;  // the last frame a checkpoint was run for
  // The coins (bot_purse.cpp): the crime level cleared once a game when hunted, and a hero bought once a
  // run when the purse holds its price.
  bool ClearCrimeWhenHunted(ScreenView& view);
  bool GoShopping(ScreenView& view);
  bool ShopForHero(ScreenView& view);
  int HeroToBuy() const;
  bool clearedCrimeThisGame_ = false;
  bool shopping_ = false;
  bool shopPicked_ = false;
  bool heroBoughtThisRun_ = false;
  // A new player's tutorial (bot_tutorial.cpp): the control in the guide's hole is used as shown.
  void FollowTutorial(ScreenView& view);
  void LeaveTutorial();
  // What the mission board said last, read before its OK button puts it away and kept a while after it
  // fades, until it says something else; a new game forgets it.
  std::string RememberTold(const std::string& now);
  std::string told_;
  int64_t toldFrame_ = 0;
  bool tutorialDragging_ = false;
  bool tutorialFlew_ = false;
  std::string tutorialDragged_;
  Vec2 tutorialDragFrom_{0, 0};
  Vec2 tutorialDragAt_{0, 0};
  // Free roam with the melee hero: a pole fetched, carried into a fight and thrown (prop_errand.cpp). True
  // while the errand holds the stick.
  bool PropErrand(ScreenView& view, const Vec3& at, const SceneObject* enemy);
  SceneObject* NearestPole(const Vec3& from) const;
  int64_t nextPropFrame_ = 0;
  int64_t propWalkFrame_ = -1;
  int64_t heldSinceFrame_ = -1;
  static constexpr int kStickFinger = 1;
  static constexpr int kTapFinger = 2;
  static constexpr int kAimFinger = 3;
  static constexpr int kFlyFinger = 4;
};

}  // namespace hc::autoplay
