#pragma once
// Runs the shipped scenes with their real panels: fresh configuration and settings, a 1280 x 720 screen (so
// panels keep their authored size), an injected device clock, and taps delivered as pointer events at the
// middle of a control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/ads_manager.h"
#include "ads/analytics_lines.h"
#include "core/event_center.h"
#include "core/game_manager.h"
#include "core/manager_vars.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/render/screen.h"
#include "platform/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "platform/world.h"
#include "ui/scene_loader.h"
#include "ui/run_level.h"
#include "ui/tutorial_course.h"
#include "ui/ui_manager.h"
#include "platform/preferences.h"

namespace hc::test {

inline constexpr float kFrame = 1.0f / 60;

// The shipped content, except that the game scene is only what the game scenes include for their screens
// (the HUD, the end panels and the loader), so these tests do not build the whole city each time.
inline const std::string& ScreensContentRoot() {
  namespace fs = std::filesystem;
  struct Folder {
    fs::path dir;
    Folder() {
      const fs::path shipped = HEROCITY_CONTENT_DIR;
      // One folder per test process: the suite's tests run side by side.
      dir = fs::path(HEROCITY_TEST_BIN_DIR) / ("screens_content_" + std::to_string(::getpid()));
      fs::remove_all(dir);
      fs::create_directories(dir / "scenes");
      for (const auto& e : fs::directory_iterator(shipped))
        if (e.path().filename() != "scenes") fs::create_symlink(e.path(), dir / e.path().filename());
      for (const auto& e : fs::directory_iterator(shipped / "scenes"))
        if (e.path().filename() != "GameScene.json") fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
      std::ofstream(dir / "scenes" / "GameScene.json")
          << R"({"objects": [{"name": "GameSceneRoot"}, {"name": "GameUI", "template": "GameUI"},
                             {"name": "Canvas_Secound", "template": "Canvas_Secound"},
                             {"name": "OrvelLoadScene", "template": "OrvelLoadScene"}]})";
    }
    ~Folder() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  };
  static const Folder folder;
  static const std::string root = folder.dir.string();
  return root;
}

class UiSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetContentRoot(ScreensContentRoot());
    EventCenter::Clear();
    RunLevel() = 0;
    ClearedLevel() = -1;
    Templates::Shared().Clear();
    Templates::Shared().EnsureLoaded();
    ManagerVars::ReplaceShared(ManagerVars::FromJson(ReadJsonFile(ManagerVars::ResourcePath()), "Manager.json"));
    world.Service<Screen>().SetSize(1280, 720);
    // A player past the tutorial, so its guide does not stand over the HUD (the tutorial's own tests clear it).
    world.Service<Preferences>().store().SetString(TutorialCourse::kDoneKey, "1");
    // Past the advertising grace period, so videos go through the (simulated) network.
    world.clock().Fix({2025, 3, 5, 10, 0, 0});
    net().defaults().latency = 0.2f;
    net().defaults().showLength = 1;
  }

  ManagerVars& vars() { return ManagerVars::GetManagerVars(); }
  SimulatedAdNetwork& net() { return *world.Service<AdService>().simulated(); }

  // Loads a scene at once (as a start of the game in that scene would) and runs its first frame.
  void Open(const std::string& scene) {
    ASSERT_TRUE(world.Service<SceneManager>().LoadScene(scene)) << scene;
    world.Tick(kFrame);
  }
  // The menu as the player meets it after the day's sign-in was dealt with: adverts loaded, panels up.
  void OpenMenu() {
    Open("ManueScene");
    if (SceneObject* sign = At("Canvas/SignPanel"); sign && sign->activeSelf()) Tap("Canvas/SignPanel/CloseBtn");
    Seconds(0.5f);
  }
  void OpenGame() {
    Open("GameScene");
    GameManager::Instance()->InitGame();
    AdsManager::Instance();  // in the game it comes from the splash and stays
    Seconds(0.5f);
  }
  // Plays the advert on screen to its end (or closes it at once when `early`), then the reward's delay.
  void WatchAdvert(bool early = false) {
    if (early) {
      EXPECT_TRUE(net().Close());
    } else {
      Seconds(1.1f);
    }
    Seconds(0.3f);
  }
  // Closes an interstitial the last press brought up.
  void DismissInterstitial() {
    if (net().screen().showing && net().screen().format == AdFormat::Interstitial) net().Close();
    Frames(1);
  }
  bool VideoOnScreen() { return net().screen().showing && net().screen().format == AdFormat::Rewarded; }
  UIManager& ui() { return *UIManager::Instance(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  // Frames until the scene is active (at most `limit`); the number of frames it took.
  int RunUntilScene(const std::string& scene, int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      world.Tick(kFrame);
      if (world.activeSceneName() == scene) {
        world.Tick(kFrame);  // the new scene's first frame
        return i;
      }
    }
    ADD_FAILURE() << "scene " << scene << " never became active; still in " << world.activeSceneName();
    return -1;
  }

  // Frames until the loader has finished (a reload of the same scene); the number of frames it took.
  int RunUntilLoaded(int limit = 400) {
    SceneLoader* loader = SceneLoader::Registered();
    for (int i = 1; i <= limit; ++i) {
      world.Tick(kFrame);
      if (!loader || !loader->loading()) return i;
    }
    ADD_FAILURE() << "the load never finished";
    return -1;
  }

  // An object of the running scene by its path from a root, inactive ones included.
  SceneObject* At(const std::string& path) {
    size_t slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (SceneObject* r : world.roots()) {
      if (r->name() != root || r->pendingDestroy()) continue;
      if (slash == std::string::npos) return r;
      if (SceneObject* o = r->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
  }
  template <class T>
  T* Get(const std::string& path) {
    SceneObject* o = At(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetBehaviour<T>() : nullptr;
  }
  bool Shown(const std::string& path) {
    SceneObject* o = At(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
  }

  Vec2 Middle(SceneObject& o) {
    auto c = RectTransformUtility::GetWorldCorners(o);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // A finger down and up at the middle of the control, then a frame.
  void Tap(const std::string& path) {
    SceneObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    TapAt(Middle(*o));
  }
  void TapAt(const Vec2& p) {
    auto& in = world.Service<UIInput>();
    in.PointerDown(0, p);
    in.PointerUp(0, p);
    world.Tick(kFrame);
  }

  World world;
  AnalyticsLines analytics{world};
};

}  // namespace hc::test
