// A new player's first minutes with the keyboard and the mouse alone, as the window delivers them: from the
// splash through the menu into the first mission level, a story mission of free roam and their fights, for
// both hero kinds. Every input is a key or mouse event handed to the window's input bridge; the player only
// looks at the screen (panels shown, the mission board's goal, where the hero and the marked target are).
#include <SDL.h>
#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/autoplay_session.h"
#include "autoplay/screen_view.h"
#include "city/target_marker.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "core/manager_vars.h"
#include "enemies/damageable.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene_manager.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/window/input_bridge.h"
#include "platform/world.h"
#include "support/bot_data_folder.h"
#include "ui/kill_tally.h"
#include "ui/targeting_overlay.h"

namespace hc::test {
namespace {

using autoplay::ScreenView;

constexpr float kDt = 1.0f / 30;
const std::string kHud = "GameUI/Canvas/MainPanel";
const std::string kBoard = kHud + "/MessionBord";

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The player at the window: keys, the left button on what the screen shows, the right button dragged to
// turn the view. Each frame the bridge reads the events, then the game steps.
class Player {
 public:
  Player(World& world, int width, int height) : world_(world), view_(world), bridge_(world), w_(width), h_(height) {}

  ScreenView& view() { return view_; }

  void Frame() {
    for (const SDL_Event& e : next_) bridge_.Handle(e, w_, h_, 1);
    next_.clear();
    bridge_.BeginFrame();
    world_.Tick(kDt);
  }

  void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    next_.push_back(e);
  }
  // Holds exactly the keys asked for (a key already down stays down).
  void Hold(const std::vector<SDL_Keycode>& keys) {
    for (SDL_Keycode k : {SDLK_w, SDLK_a, SDLK_s, SDLK_d}) {
      const bool want = std::find(keys.begin(), keys.end(), k) != keys.end();
      bool& held = held_[k == SDLK_w ? 0 : k == SDLK_a ? 1 : k == SDLK_s ? 2 : 3];
      if (want != held) Key(k, want);
      held = want;
    }
  }
  void Tap(SDL_Keycode key) {
    Key(key, true);
    Frame();
    Key(key, false);
  }

  // A left click in the middle of what the screen shows at that path.
  bool Click(const std::string& path) {
    if (!view_.Pressable(path)) return false;
    ClickAt(ScreenView::CentreOf(*view_.At(path)));
    return true;
  }
  void ClickAt(Vec2 p) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, p);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, p);
    Frame();
  }

  // The right button held and the mouse moved sideways by `pixels` (right turns right).
  void Turn(float pixels) {
    if (!turning_) {
      mouse_ = {w_ * 0.5f, h_ * 0.4f};
      Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, mouse_);
      turning_ = true;
      return;
    }
    // A mouse that has run far to one side is lifted and set down in the middle again.
    if (std::abs(mouse_.x + pixels - w_ * 0.5f) > w_ * 0.4f) {
      StopTurning();
      return;
    }
    mouse_.x += pixels;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(std::lround(mouse_.x));
    e.motion.y = static_cast<int>(std::lround(h_ - mouse_.y));
    e.motion.xrel = static_cast<int>(std::lround(pixels));
    e.motion.state = SDL_BUTTON_RMASK;
    next_.push_back(e);
  }
  void StopTurning() {
    if (turning_) Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, mouse_);
    turning_ = false;
  }

 private:
  void Mouse(Uint32 type, Uint8 button, Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(std::lround(p.x));
    e.button.y = static_cast<int>(std::lround(h_ - p.y));  // the window's y runs down
    next_.push_back(e);
  }

  World& world_;
  ScreenView view_;
  InputBridge bridge_;
  int w_, h_;
  std::vector<SDL_Event> next_;
  bool held_[4] = {false, false, false, false};
  bool turning_ = false;
  Vec2 mouse_{0, 0};
};

struct Seen {
  std::string firstGoal;      // the mission board's first text, read while it was inside the screen
  bool goalInsideScreen = false;
  bool stickStepsDone = false;
  int kills = 0;
  bool levelComplete = false;
  bool storyMissionDone = false;
  std::string story;  // what the player met, for a failure's message
  void Note(const std::string& what, float at) {
    if (story.size() < 4000) story += fmt::format("{:.1f}s {}\n", at, what);
  }
};

class FirstMinutes : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { log::SetConsole(false); }

  // Plays from the splash until `done` or `seconds` of game time, choosing `modeButton` on the menu.
  Seen Play(const std::string& modeButton, float seconds, const std::function<bool(const Seen&)>& done) {
    BotDataFolder folder;
    autoplay::RunSettings settings;
    settings.heroKind = GetParam();
    autoplay::PrepareGame(settings);
    World world(WorldOptions{5});
    folder.UseSettings(world);
    constexpr int kW = 1280, kH = 720;
    world.Service<Screen>().SetSize(kW, kH);
    world.clock().Fix({2025, 3, 5, 10, 0, 0});
    auto& scenes = world.Service<SceneManager>();
    EXPECT_TRUE(scenes.LoadScene(scenes.scenes().front()));
    Player me(world, kW, kH);
    Seen seen;
    std::string told;  // the last goal read on the board
    std::string scene;
    const bool hulk = std::string(GetParam()) == "hulk";
    int attackFrames = 0, boardFrames = 0;
    for (float t = 0; t < seconds && !done(seen); t += kDt) {
      ScreenView& v = me.view();
      if (v.scene() != scene) seen.Note("scene " + (scene = v.scene()), t);
      if (v.At("Canvas/MainPanel")) {
        // The menu: close what comes up over it, then the mode, the first level and the first hero.
        for (const char* p : {"Canvas/SignPanel/CloseBtn", "Canvas/GiftPanel/CloseBtn",
                              "Canvas/ChooseRolePanel/UserStrengthInGame/NoBtn"})
          if (me.Click(p)) continue;
        if (v.Shown("Canvas/ChooseLevelPanel")) {
          SceneObject* first = v.At("Canvas/ChooseLevelPanel/Scroll View/Viewport/Content");
          if (first && first->childCount() > 0) me.ClickAt(ScreenView::CentreOf(*first->GetChild(0)->Find("LevelNode")));
          me.Click("Canvas/ChooseLevelPanel/GoBtn");
        } else if (v.Shown("Canvas/ChooseRolePanel")) {
          me.Click("Canvas/ChooseRolePanel/ChooseRoleBord/RoleGroup/Role0");
          me.Click("Canvas/ChooseRolePanel/PlayBtn");
        } else {
          me.Click(modeButton);
        }
        me.Frame();
        continue;
      }
      if (!v.At(kHud)) {  // the splash, an advert, the loading bar
        me.Frame();
        continue;
      }
      if (me.Click("GameUI/Guide/YinDaoTask")) continue;
      if (v.Shown("GameUI/Canvas/MessionPanel")) {
        if (!seen.levelComplete) seen.Note("the mission-complete panel", t);
        seen.levelComplete = true;
        me.Hold({});
        me.Frame();
        continue;
      }
      // The goal, read on the board while it stands inside the screen; return closes it.
      if (v.Shown(kBoard + "/Info")) {
        const Text* info = v.At(kBoard + "/Info")->GetBehaviour<Text>();
        const auto c = RectTransformUtility::GetWorldCorners(*v.At(kBoard + "/Info"));
        const bool inside = c[0].x >= 0 && c[0].y >= 0 && c[2].x <= kW && c[2].y <= kH;
        if (info && !info->text.empty()) {
          if (seen.firstGoal.empty()) {
            seen.firstGoal = info->text;
            seen.goalInsideScreen = inside;
          }
          if (told != info->text) seen.Note("the board: " + info->text, t);
          told = info->text;
        }
        if (v.Pressable(kBoard + "/OkBtn")) {
          // Told to push the stick, a player holds the key at once and closes the board while holding it.
          const bool up = told.rfind("向上推动摇杆", 0) == 0, down = told.rfind("向下推动摇杆", 0) == 0;
          if (up || down) me.Hold({up ? SDLK_w : SDLK_s});
          if (++boardFrames > 15) {
            me.Tap(SDLK_RETURN);
            boardFrames = 0;
          }
          me.Frame();
          continue;
        }
      }
      // The first level's stick lesson: the key held the way the board says.
      if (told.rfind("向上推动摇杆", 0) == 0) {
        me.Hold({SDLK_w});
      } else if (told.rfind("向下推动摇杆", 0) == 0) {
        me.Hold({SDLK_s});
      } else {
        if (told.rfind("Finsh  向下", 0) == 0) seen.stickStepsDone = true;
        Walk(world, me, hulk, attackFrames);
      }
      if (world.Service<KillTally>().kills() != seen.kills) seen.Note("a kill", t);
      seen.kills = world.Service<KillTally>().kills();
      if (FeatureCount(world, "storyMissionCompleted") > 0) seen.storyMissionDone = true;
      me.Frame();
    }
    me.Hold({});
    me.StopTurning();
    return seen;
  }

  static int FeatureCount(World& world, std::string_view name) { return world.Service<FeatureTally>().count(name); }

  // Toward the marked goal, or the nearest enemy when one is near: the keys nearest the way to go (the
  // streets' route), the view turned on to the enemy, the attack key tapped in reach.
  void Walk(World& world, Player& me, bool hulk, int& attackFrames) {
    GameManager* gm = GameManager::Instance();
    SceneObject* hero = gm ? gm->Player() : nullptr;
    Camera* cam = Camera::main(world);
    if (!hero || !cam) return;
    const Vec3 at = hero->position();
    SceneObject* enemy = nullptr;
    float best = 35;
    for (SceneObject* o : world.FindAllWithTag("Enemy")) {
      if (!o->activeInHierarchy() || o->pendingDestroy()) continue;
      Damageable* d = o->GetBehaviourInChildren<Damageable>();
      if (!d || d->GetHP() <= 0 || o->position().y - at.y > 3) continue;
      if (const TargetMarker* tag = o->GetBehaviour<TargetMarker>(); tag && tag->isNPC) continue;  // passers-by
      if (const float dist = Flat(o->position(), at); dist < best) best = dist, enemy = o;
    }
    SceneObject* marked = nullptr;
    if (auto* overlay = world.FindObjectOfType<TargetingOverlay>()) marked = overlay->tartgetPos.get();
    Vec3 goal = enemy ? enemy->position() : marked ? marked->position() : at;
    const float keep = enemy ? (hulk ? 1.2f : 10.0f) : 1.0f;
    const Vec3 f = cam->object().forward(), r = cam->object().right();
    // The gun hero steps back from an enemy too near to stand inside the crosshair's box.
    if (enemy && !hulk && Flat(goal, at) < 7) goal = at + (at - goal);
    if (Flat(goal, at) > keep || (enemy && !hulk && Flat(enemy->position(), at) < 7)) {
      std::vector<Vec3> route = world.Service<NavMesh>().FindPath(at, goal);
      Vec3 next = goal;
      for (const Vec3& p : route)
        if (Flat(p, at) > 1.5f) {
          next = p;
          break;
        }
      const float dx = next.x - at.x, dz = next.z - at.z;
      const float ahead = dx * f.x + dz * f.z, aside = dx * r.x + dz * r.z;
      const float angle = std::atan2(aside, ahead);  // right of ahead is positive
      const int sector = static_cast<int>(std::lround(angle / (3.14159265f / 4))) & 7;
      static const std::vector<SDL_Keycode> kWays[8] = {{SDLK_w},          {SDLK_w, SDLK_d}, {SDLK_d},
                                                                   {SDLK_s, SDLK_d}, {SDLK_s},         {SDLK_s, SDLK_a},
                                                                   {SDLK_a},          {SDLK_w, SDLK_a}};
      me.Hold(kWays[sector]);
    } else {
      me.Hold({});
    }
    // The view follows what is ahead: the enemy to fight, else the way.
    const Vec3 look = enemy ? enemy->position() : goal;
    const float dx = look.x - at.x, dz = look.z - at.z;
    const float degrees = std::atan2(dx * r.x + dz * r.z, dx * f.x + dz * f.z) * 57.29578f;
    if (std::abs(degrees) > 4 && Flat(look, at) > 0.5f) me.Turn(std::clamp(degrees * 4, -40.0f, 40.0f));
    else me.StopTurning();
    // In reach (the gun hero: locked by the crosshair), the attack key in short taps.
    const bool inReach = enemy && (hulk ? Flat(enemy->position(), at) < 2.5f : gm->isLoackEnemy);
    if (inReach) {
      if (attackFrames % 8 == 0) me.Key(SDLK_j, true);
      if (attackFrames % 8 == 3) me.Key(SDLK_j, false);
      ++attackFrames;
    } else if (attackFrames % 8 >= 1 && attackFrames % 8 <= 3) {
      me.Key(SDLK_j, false);
      attackFrames = 0;
    }
  }
};

TEST_P(FirstMinutes, TheFirstMissionLevelFromTheMenuWithKeysAndMouse) {
  const Seen seen = Play("Canvas/MainPanel/MissionBtn", 240, [](const Seen& s) { return s.levelComplete; });
  EXPECT_FALSE(seen.firstGoal.empty()) << "the mission board never showed its goal";
  EXPECT_TRUE(seen.goalInsideScreen) << seen.firstGoal;
  EXPECT_TRUE(seen.stickStepsDone) << "holding W and S did not get through the stick lesson";
  EXPECT_TRUE(seen.levelComplete);
  if (HasFailure()) ADD_FAILURE() << seen.story;
}

TEST_P(FirstMinutes, AStoryMissionOfFreeRoamFromTheMenuWithKeysAndMouse) {
  const Seen seen = Play("Canvas/MainPanel/GtaBtn", 300, [](const Seen& s) { return s.storyMissionDone; });
  EXPECT_FALSE(seen.firstGoal.empty()) << "the mission board never showed its goal";
  EXPECT_TRUE(seen.goalInsideScreen) << seen.firstGoal;
  EXPECT_GE(seen.kills, 4) << "the story's fight: four of the square's enemies";
  EXPECT_TRUE(seen.storyMissionDone);
  if (HasFailure()) ADD_FAILURE() << seen.story;
}

INSTANTIATE_TEST_SUITE_P(BothHeroKinds, FirstMinutes, ::testing::Values("hulk", "iron"));

}  // namespace
}  // namespace hc::test
