#pragma once
// Scenario tests: the game as a player meets it. A Scenario loads the real content (configuration,
// templates) and a scene into a running world with the services the game needs (a settings store in a
// temporary data folder of its own), scripts the player's fingers on the on-screen controls, steps game
// time frame by frame and reads back what the player would see.
//
//   Scenario s({.scene = "ArenaScene", .isHulk = false});
//   s.HoldStick({0.7f, 0.7f});
//   s.Step(2);
//   EXPECT_GT(s.Hero()->position().z, 5);
#include <optional>
#include <string>
#include <string_view>

#include "core/game_manager.h"
#include "core/manager_vars.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/world.h"
#include "ui/kill_tally.h"

namespace hc::test {

struct ScenarioOptions {
  // A scene of the game's registry, or a path to a scene file (a fixture that is not part of the game).
  std::string scene;
  // Overrides the build's hero kind; unset keeps the authored configuration's choice.
  std::optional<bool> isHulk;
  uint64_t seed = 1;
  float frameSeconds = 1.0f / 60;
  int screenWidth = 1920;
  int screenHeight = 1080;
  // Until the game scenes carry their own camera rig and HUD, a scene without a main camera gets a fixed
  // one behind the hero's spot, and one without a movement joystick gets the stick (support/scenes/
  // PlayerControls.json).
  bool addControls = true;
  // A player past the tutorial (the settings store says so), so its guide does not stand over the HUD;
  // false plays a new player's first game.
  bool tutorialDone = true;
  // The data folder to play in, kept when the scenario ends (a game started again on the same settings and
  // save); empty gives the scenario a fresh one of its own.
  std::string dataFolder;
};

class Scenario {
 public:
  explicit Scenario(ScenarioOptions options);
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // False when the scene could not be loaded; error() says why (the content error's text).
  bool loaded() const { return loaded_; }
  const std::string& error() const { return error_; }

  World& world() { return world_; }
  ManagerVars& vars() const { return ManagerVars::GetManagerVars(); }
  GameManager& gm();
  const std::string& dataFolder() const { return dataFolder_; }

  // Clones a template into the scene (the hero, a prop); null, with a failure, when there is none.
  SceneObject* Spawn(std::string_view templateName, const Vec3& position, const Vec3& eulerDegrees = {0, 0, 0});

  // Places the hero of the configured build (as a scene author would): its template, steered by the
  // scene's movement joystick if it has one, in place of any hero the scene already has. Null, with a
  // failure, when the template is missing.
  SceneObject* SpawnHero(const Vec3& position, const Vec3& eulerDegrees = {0, 0, 0});

  // Raises the crime level the way kills do (through the game manager's crime points).
  void RaiseCrimeTo(int level);

  // Game time: whole frames of frameSeconds until `seconds` have passed (at least one frame).
  void Step(float seconds);
  void Frame();
  // Steps frames until the condition holds or `seconds` have passed; true if it held.
  template <class F>
  bool StepUntil(F&& condition, float seconds) {
    for (float t = 0; t < seconds; t += options_.frameSeconds) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }

  // The player's fingers. The movement joystick is the scene's first on-screen stick: one finger presses
  // its centre and holds the handle at `value` (each axis -1..1) until released.
  void HoldStick(const Vec2& value);
  void ReleaseStick();
  // Presses and lifts a finger at the centre of a UI element (a button), found by name or path.
  bool Tap(std::string_view uiObject);
  // Holds a finger down on a UI element (a button that acts while held) until Lift.
  bool Press(std::string_view uiObject);
  void Lift();
  Vec2 ScreenCentreOf(const SceneObject& uiObject) const;

  // What the player sees.
  SceneObject* Hero() const;
  int HeroHP();
  // Active objects tagged "Enemy".
  int EnemiesAlive() const;
  // The target the crosshair is locked on, if any.
  SceneObject* CrosshairTarget();
  // Enemies seen alive in one frame and dead in a later one.
  int Kills() { return world_.Service<KillTally>().kills(); }
  const LogCapture& logs() const { return logs_; }

 private:
  bool LoadScene(const std::string& scene);
  void AddControls();

  ScenarioOptions options_;
  std::string dataFolder_;
  LogCapture logs_;
  World world_;
  bool loaded_ = false;
  std::string error_;
  bool stickHeld_ = false;
  static constexpr int kStickFinger = 1;
  static constexpr int kTapFinger = 2;
  static constexpr int kPressFinger = 3;
  std::optional<Vec2> pressedAt_;
};

}  // namespace hc::test
