/*
 * Sets up a playable world for one test and drives it the way a player would. Construction reloads
 * the configuration, makes the world, gives it a data folder and settings store, then brings in
 * the scene and any controls it lacks. After that, input helpers feed pointer events to the UI
 * input service and the stepping helpers advance the world. The configuration and the data folder
 * override are shared by the whole process, so a second scenario alive at the same time would
 * replace them for the first.
 */
#include "support/scenario.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "hero/hero_kinds.h"
#include "hero/player_ctrl.h"
#include "platform/content.h"
#include "platform/paths.h"
#include "platform/preferences.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene_manager.h"
#include "platform/settings_store.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "ui/tutorial_course.h"

namespace hc::test {

namespace {

// The process id keeps parallel test processes apart and the counter keeps scenarios within one
// process apart. Removing the folder first clears leftovers of an earlier process that had the
// same id.
std::string FreshDataFolder() {
  static std::atomic<int> counter{0};
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("herocity-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Every scenario starts from the authored configuration, not from what an earlier test left in it.
void LoadAuthoredConfiguration(const ScenarioOptions& o) {
  SetContentRoot(HEROCITY_CONTENT_DIR);
  Templates::Shared().EnsureLoaded();
  const std::string path = ManagerVars::ResourcePath();
  ManagerVars vars = ManagerVars::FromJson(ReadJsonFile(path), path);
  // The override goes into the local copy before it becomes the shared configuration, so readers
  // of the shared one never meet the file's hero kind when another was asked for.
  if (o.isHulk) vars.gameDefaultConfig.isHulk = *o.isHulk;
  ManagerVars::ReplaceShared(std::move(vars));
}

WorldOptions WorldOf(const ScenarioOptions& o) {
  WorldOptions w;
  w.seed = o.seed;
  return w;
}

}  // namespace

// Members initialise in the order the class declares them, so the folder is chosen from options_
// after the parameter has been moved from, and the log capture exists before the world. The comma
// expression makes the configuration load before the world's constructor runs.
Scenario::Scenario(ScenarioOptions options)
    : options_(std::move(options)),
      dataFolder_(options_.dataFolder.empty() ? FreshDataFolder() : options_.dataFolder),
      world_((LoadAuthoredConfiguration(options_),
                                                                            WorldOf(options_))) {
  SetDataFolderOverride(dataFolder_);
  world_.Service<Screen>().SetSize(options_.screenWidth, options_.screenHeight);
  world_.Service<KillTally>();  // counts from the first frame
  if (auto store = SqliteSettingsStore::Open(dataFolder_ + "/settings.sqlite"))
    world_.Service<Preferences>().Use(std::move(store));
  // Written before the scene loads, so its objects can already read it as they start. False only
  // skips the write: a reused data folder that already holds the mark keeps it.
  if (options_.tutorialDone) world_.Service<Preferences>().store().SetString(TutorialCourse::kDoneKey, "1");
  // An empty scene name counts as loaded and leaves a bare world, without added controls.
  loaded_ = options_.scene.empty() || LoadScene(options_.scene);
  if (loaded_ && !options_.scene.empty() && options_.addControls) AddControls();
}

// Builds the controls in a throwaway world and clones over only the roots that are needed. The
// clones are what survives, since the staged objects go with the staging world on return.
void Scenario::AddControls() {
  const std::string file = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/PlayerControls.json";
  World staging(WorldOptions{1, true});
  auto staged = BuildObjects(ReadJsonFile(file), file, staging);
  for (SceneObject* root : staged) {
    // A root containing a camera is judged by the camera alone, even if it also holds a joystick;
    // a root with neither is left out. Each test looks at the world as it stands after the earlier
    // clones.
    const bool needed = root->GetBehaviourInChildren<Camera>() ? Camera::main(world_) == nullptr
                        : root->GetBehaviourInChildren<Joystick>() ? world_.FindObjectOfType<Joystick>() == nullptr
                                                                    : false;
    if (needed) world_.Clone(*root)->SetName(root->name());
  }
}

Scenario::~Scenario() {
  // The scene goes first so its managers write their records while the store still exists.
  world_.DestroySceneObjects();
  // Cleared even when the folder is kept, so that later code in the process does not go on using
  // this scenario's folder.
  SetDataFolderOverride("");
  if (!options_.dataFolder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(dataFolder_, ignored);
}

// Takes either a registered scene name or a file path. Content errors become false plus error_;
// other exceptions pass through to the constructor's caller.
bool Scenario::LoadScene(const std::string& scene) {
  auto& scenes = world_.Service<SceneManager>();
  try {
    if (scenes.HasScene(scene)) {
      LogCapture capture;
      if (scenes.LoadScene(scene)) return true;
      // Each error line overwrites the one before, so the last one logged is reported.
      for (const LogLine& l : capture.lines())
        if (l.level == LogLevel::Error) error_ = l.text;
      return false;
    }
    // A fixture scene: built the way the scene manager activates one, from a dormant copy.
    World staging(WorldOptions{1, true});
    auto staged = BuildObjects(ReadJsonFile(scene), scene, staging);
    // The file's stem serves as the scene name: "scenes/Yard.json" becomes "Yard". It is set
    // before cloning so that objects starting up can already see it.
    world_.SetActiveSceneName(std::filesystem::path(scene).stem().string());
    world_.CloneAll(std::vector<const SceneObject*>(staged.begin(), staged.end()));
    return true;
  } catch (const ContentError& e) {
    error_ = e.what();
    return false;
  }
}

GameManager& Scenario::gm() { return *GameManager::Instance(); }

SceneObject* Scenario::Spawn(std::string_view templateName, const Vec3& position, const Vec3& eulerDegrees) {
  SceneObject* t = Templates::Shared().Find(templateName);
  if (!t) {
    // This marks the test failed without stopping it, so callers still have to check for null.
    ADD_FAILURE() << "no template named " << templateName;
    return nullptr;
  }
  SceneObject* o = world_.Clone(*t, position, QuatFromEuler(eulerDegrees));
  return o;
}

SceneObject* Scenario::SpawnHero(const Vec3& position, const Vec3& eulerDegrees) {
  Joystick* stick = world_.FindObjectOfType<Joystick>();
  // One hero at a time: a hero the scene already places gives way to the one of the configured build.
  for (PlayerCtrl* placed : world_.FindObjectsOfType<PlayerCtrl>(true)) world_.DestroyImmediate(&placed->object());
  SceneObject* hero = Spawn(HeroTemplateFor(vars().gameDefaultConfig.isHulk), position, eulerDegrees);
  if (!hero) return nullptr;
  // A joystick the template already refers to is kept; the scene's stick only fills an empty
  // reference.
  if (auto* ctrl = hero->GetBehaviour<PlayerCtrl>(); ctrl && !ctrl->joystick && stick)
    ctrl->joystick = Handle<Joystick>(stick);
  return hero;
}

// Sends just the points missing to the next threshold, one level per round: with 30 points and a
// threshold of 100 it sends 70. It never lowers the level, and it stops at the end of the
// threshold table or when a round changes nothing, which would otherwise loop forever.
void Scenario::RaiseCrimeTo(int level) {
  PlayerConfig& p = vars().playerConfig;
  while (p.PlayerCrimeLv < level && static_cast<size_t>(p.PlayerCrimeLv) < p.PlayerCrimeValueLvUp.size()) {
    const int before = p.PlayerCrimeLv;
    gm().CirValeChange(p.PlayerCrimeValueLvUp[static_cast<size_t>(p.PlayerCrimeLv)] - p.PlayerCrimeValue);
    if (p.PlayerCrimeLv == before) break;  // the top level
  }
}

void Scenario::Frame() {
  world_.Tick(options_.frameSeconds);
}

void Scenario::Step(float seconds) {
  // Rounding to the nearest frame keeps float error from losing one: 1 s at 1/60 is 60 frames even
  // if the division comes out slightly below. Very short or zero times still run one frame.
  int frames = std::max(1, static_cast<int>(std::lround(seconds / options_.frameSeconds)));
  for (int i = 0; i < frames; ++i) Frame();
}

Vec2 Scenario::ScreenCentreOf(const SceneObject& uiObject) const {
  auto c = RectTransformUtility::GetWorldCorners(uiObject);
  // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre.
  return Vec2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
}

void Scenario::HoldStick(const Vec2& value) {
  Joystick* stick = world_.FindObjectOfType<Joystick>();
  if (!stick) {
    ADD_FAILURE() << "the scene has no on-screen joystick";
    return;
  }
  const Vec2 centre = ScreenCentreOf(stick->object());
  // Canvas units to pixels, from the stick's own rectangle.
  auto c = RectTransformUtility::GetWorldCorners(stick->object());
  auto* rt = stick->object().GetBehaviour<RectTransform>();
  // A stick 200 units wide that covers 300 pixels gives 1.5, so a value of (1, 0) with a radius of
  // 100 moves the finger 150 pixels. Without a usable rectangle, units count as pixels.
  float pixelsPerUnit = rt && rt->rect().width > 0 ? (c[2].x - c[0].x) / rt->rect().width : 1.0f;
  const Vec2 target = centre + value * stick->effectiveRadius() * pixelsPerUnit;
  auto& in = world_.Service<UIInput>();
  // Only the first call puts the finger down; later calls drag the same finger to a new value
  // until ReleaseStick.
  if (!stickHeld_) in.PointerDown(kStickFinger, centre);
  in.PointerMove(kStickFinger, target);
  stickHeld_ = true;
}

void Scenario::ReleaseStick() {
  if (!stickHeld_) return;
  Joystick* stick = world_.FindObjectOfType<Joystick>();
  // The stick may have gone with its scene, but the finger must still come up, so any position
  // will do.
  Vec2 at = stick ? ScreenCentreOf(stick->object()) : Vec2(0, 0);
  world_.Service<UIInput>().PointerUp(kStickFinger, at);
  stickHeld_ = false;
}

bool Scenario::Tap(std::string_view uiObject) {
  SceneObject* o = world_.FindByName(uiObject);
  if (!o) {
    ADD_FAILURE() << "no UI object named " << uiObject;
    return false;
  }
  Vec2 at = ScreenCentreOf(*o);
  auto& in = world_.Service<UIInput>();
  // Both events are sent with no frame between them. The tap has its own finger number, so it can
  // happen while the stick or a button is held.
  in.PointerDown(kTapFinger, at);
  in.PointerUp(kTapFinger, at);
  return true;
}

bool Scenario::Press(std::string_view uiObject) {
  SceneObject* o = world_.FindByName(uiObject);
  if (!o) {
    ADD_FAILURE() << "no UI object named " << uiObject;
    return false;
  }
  // There is one pressing finger, so an earlier press ends before the next begins. An unknown name
  // returns above and leaves the earlier press held.
  Lift();
  // The point is remembered so that Lift works even if the element has moved or disappeared by
  // then.
  pressedAt_ = ScreenCentreOf(*o);
  world_.Service<UIInput>().PointerDown(kPressFinger, *pressedAt_);
  return true;
}

void Scenario::Lift() {
  if (!pressedAt_) return;
  world_.Service<UIInput>().PointerUp(kPressFinger, *pressedAt_);
  pressedAt_.reset();
}

SceneObject* Scenario::Hero() const {
  // Unlike gm(), this copes with a scene that has no game manager and returns null.
  GameManager* m = GameManager::Instance();
  return m ? m->Player() : nullptr;
}

int Scenario::HeroHP() { return vars().playerConfig.HP; }

int Scenario::EnemiesAlive() const {
  int n = 0;
  // Objects already marked for destruction can still be found by tag, so they are filtered out
  // along with inactive ones.
  for (SceneObject* o : world_.FindAllWithTag("Enemy"))
    if (o->activeInHierarchy() && !o->pendingDestroy()) ++n;
  return n;
}

SceneObject* Scenario::CrosshairTarget() { return gm().outPos.get(); }

}  // namespace hc::test
