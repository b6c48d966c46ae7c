// A new player's first game in the shipped city: the tutorial guide walks through the stick, the attack
// (the fly control for the flying hero) and a skill, by touch, by keyboard or by controller, lets touches
// through only in its hole, and once done never comes back, the game started again on the same settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/feature_tally.h"
#include "platform/input/key_map.h"
#include "platform/input/stick_feed.h"
#include "platform/preferences.h"
#include "platform/scene_object.h"
#include "support/scenario.h"
#include "ui/tutorial_course.h"
#include "ui/tutorial_mask.h"

namespace hc::test {
namespace {

const std::string kHud = "GameUI/Canvas/MainPanel/";

bool GuideShown(Scenario& s) {
  SceneObject* g = s.world().FindByName("GameUI/Guide");
  return g && g->activeInHierarchy();
}

// The control the guide's hole shows now, or null.
SceneObject* Hole(Scenario& s) {
  SceneObject* mask = s.world().FindByName("GameUI/Guide/Mask");
  const TutorialMask* m = mask ? mask->GetBehaviour<TutorialMask>() : nullptr;
  return m && m->targetRect() ? &m->targetRect()->object() : nullptr;
}

bool Shown(Scenario& s, const std::string& path) {
  SceneObject* o = s.world().FindByName(path);
  return o && o->activeInHierarchy();
}

// A game opens with the goal on the mission board; the guide waits until the board is read and closed.
// `close` closes it as the player does (a tap on its button, or the return key).
template <typename Close>
void ReadTheBoard(Scenario& s, Close close) {
  const std::string board = kHud + "MessionBord";
  for (int i = 0; i < 90 && !Shown(s, board); ++i) s.Frame();
  ASSERT_TRUE(Shown(s, board));
  s.Step(1.0f);
  EXPECT_FALSE(GuideShown(s));
  close();
  s.Step(0.5f);
  ASSERT_FALSE(Shown(s, board));
}

bool SettingsShown(Scenario& s) { return s.world().FindByName("GameUI/Canvas/SettingPanel") != nullptr; }

TEST(TutorialScenario, ANewPlayersFirstGameShowsItTheHoleAloneTakesTouchesAndOnceDoneItNeverReturns) {
  // One data folder for both games, as one player's device keeps it.
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("herocity-tutorial-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    Scenario s({.scene = "GameScene", .isHulk = true, .frameSeconds = 1.0f / 30, .tutorialDone = false,
                .dataFolder = folder});
    ASSERT_TRUE(s.loaded()) << s.error();
    ReadTheBoard(s, [&] { s.Tap(kHud + "MessionBord/OkBtn"); });
    ASSERT_TRUE(GuideShown(s));
    EXPECT_EQ(Hole(s), s.world().FindByName(kHud + "MoveJoystick"));

    // A touch outside the hole is the mask's: the settings stay shut.
    s.Tap(kHud + "SettingBtn");
    s.Step(0.2f);
    EXPECT_FALSE(SettingsShown(s));

    // The stick, held over: the hero walks, and the hole moves on to the attack button.
    const Vec3 from = s.Hero()->position();
    s.HoldStick({0, 1});
    s.Step(1);
    s.ReleaseStick();
    EXPECT_GT(glm::distance(s.Hero()->position(), from), 1.5f);
    ASSERT_EQ(Hole(s), s.world().FindByName(kHud + "HulkFitBtn/FitBtn"));
    s.Tap(kHud + "HulkFitBtn/FitBtn");
    s.Step(0.3f);
    // The skill the worn hero brings (the first hero's ground smash).
    ASSERT_EQ(Hole(s), s.world().FindByName(kHud + "HulkSkillBtnGroup/HulkSkill0")) << (Hole(s) ? Hole(s)->path() : "none");
    s.Tap(kHud + "HulkSkillBtnGroup/HulkSkill0");
    s.Step(0.3f);
    EXPECT_FALSE(GuideShown(s));
    EXPECT_EQ(s.world().Service<FeatureTally>().count("tutorialStep"), 3);
    EXPECT_EQ(s.world().Service<FeatureTally>().count("skillCast:7"), 1);
    s.Tap(kHud + "SettingBtn");
    s.Step(0.2f);
    EXPECT_TRUE(SettingsShown(s));
  }
  // The game started again on the same settings: no tutorial, and the HUD takes touches anywhere.
  Scenario again({.scene = "GameScene", .isHulk = true, .frameSeconds = 1.0f / 30, .tutorialDone = false,
                  .dataFolder = folder});
  ASSERT_TRUE(again.loaded()) << again.error();
  again.Step(2);
  EXPECT_FALSE(GuideShown(again));
  EXPECT_EQ(again.world().Service<FeatureTally>().count("tutorialStep"), 0);
  again.Tap(kHud + "SettingBtn");
  again.Step(0.2f);
  EXPECT_TRUE(SettingsShown(again));
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// A player without a touch screen: the keys (or the controller's stick and buttons) move the stick and
// hold the controls the guide shows, through its hole, and the tutorial completes.
struct KeyPlayer {
  const char* name;
  bool hulk;
  const char* second;  // the key of the second step's control
  const char* skill;   // the key of the third
};

class TutorialByKeys : public ::testing::TestWithParam<KeyPlayer> {};

TEST_P(TutorialByKeys, CompletesTheTutorial) {
  const KeyPlayer p = GetParam();
  Scenario s({.scene = "GameScene", .isHulk = p.hulk, .frameSeconds = 1.0f / 30, .tutorialDone = false});
  ASSERT_TRUE(s.loaded()) << s.error();
  World& w = s.world();
  KeyMap keys;
  HeldControls held;
  ReadTheBoard(s, [&] {
    ASSERT_TRUE(held.Press(w, "return", keys.Target("return")));
    s.Step(0.2f);
    held.Release(w, "return");
  });
  ASSERT_TRUE(GuideShown(s));
  StickFeed stick;
  // The stick by the keys (or the controller's left stick), as the window feeds it each frame.
  for (int i = 0; i < 30; ++i) {
    stick.Feed(w, {0, 1});
    s.Frame();
  }
  stick.Feed(w, {0, 0});
  s.Frame();
  ASSERT_EQ(s.world().Service<FeatureTally>().count("tutorialStep"), 2) << p.name;
  // Each key held a moment and let go, as a player taps it.
  for (const char* key : {p.second, p.skill}) {
    ASSERT_TRUE(held.Press(w, key, keys.Target(key))) << p.name << ": " << key;
    s.Step(0.6f);
    held.Release(w, key);
    s.Step(0.3f);
  }
  EXPECT_FALSE(GuideShown(s)) << p.name;
  EXPECT_EQ(w.Service<Preferences>().store().GetString(TutorialCourse::kDoneKey), "1") << p.name;
  if (!p.hulk) EXPECT_GE(w.Service<FeatureTally>().count("takeOff"), 1) << p.name;
}

INSTANTIATE_TEST_SUITE_P(KeyboardAndController, TutorialByKeys,
                         ::testing::Values(KeyPlayer{"melee by keyboard", true, "j", "1"},
                                           KeyPlayer{"melee by controller", true, "gamepad x", "gamepad leftshoulder"},
                                           KeyPlayer{"flying by keyboard", false, "space", "1"},
                                           KeyPlayer{"flying by controller", false, "gamepad a", "gamepad leftshoulder"}),
                         [](const ::testing::TestParamInfo<KeyPlayer>& i) {
                           std::string n = i.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

}  // namespace
}  // namespace hc::test
