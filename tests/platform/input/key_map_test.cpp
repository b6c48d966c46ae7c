/*
 * Checks how keyboard keys drive the on-screen controls. The first two tests cover the key map
 * alone: which control a key names, and how stored changes lie over the defaults. The fixture
 * tests build a small canvas with a stick and two buttons of one name, then send input through
 * StickFeed, HeldControls or raw UIInput pointers. Input goes in between frames, so a test feeds
 * or presses, ticks the world and then reads the stick or the click count.
 */
#include <gtest/gtest.h>

#include "platform/input/key_map.h"
#include "platform/input/stick_feed.h"
#include "platform/log.h"
#include "platform/render/screen.h"
#include "platform/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "platform/world.h"

using namespace hc;

// Set writes through to the store, which a second map then loads. The freed key has to be stored
// as a binding of its own, since a missing entry means the default, as escape shows.
TEST(KeyMap, ChangesSurviveARestartIncludingUnboundDefaults) {
  MemorySettingsStore store;
  KeyMap map;
  EXPECT_EQ(map.Target("space"), "FlyBtn@up");
  map.Set(store, "k", "HulkFitBtn");
  map.Set(store, "space", "");  // the player frees the space bar
  KeyMap again;
  again.Load(store);
  EXPECT_EQ(again.Target("k"), "HulkFitBtn");
  EXPECT_EQ(again.Target("space"), "");
  EXPECT_EQ(again.Target("escape"), "SettingBtn");  // untouched defaults stay
}

// Covers text that is not JSON, JSON that is not an object, and an object with one value of the
// wrong type. The last two rows load the same text and look at both sides of it: the bad key gets
// its default and the good one keeps its stored control.
TEST(KeyMap, DamagedStoredMapFallsBackToDefaultsWithAWarning) {
  struct Case {
    const char* stored;
    const char* key;
    const char* want;
  } cases[] = {
      {"not json", "space", "FlyBtn@up"},
      {"[1, 2]", "space", "FlyBtn@up"},
      {R"({"space": 5, "x": "SkillBtn1"})", "space", "FlyBtn@up"},  // one bad entry spoils only itself
      {R"({"space": 5, "x": "SkillBtn1"})", "x", "SkillBtn1"},
  };
  for (const Case& c : cases) {
    MemorySettingsStore store;
    store.SetString(KeyMap::kStoreKey, c.stored);
    LogCapture log;
    KeyMap map;
    map.Load(store);
    EXPECT_EQ(map.Target(c.key), c.want) << c.stored;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "keyMap")) << c.stored;
  }
}

namespace {
struct HudFixture : ::testing::Test {
  World world;
  Joystick* stick = nullptr;
  Button* fly = nullptr;
  // The shown button adds 1 and the hidden one 100, so a count of 1 proves which button was tapped
  // and that it was tapped once.
  int clicks = 0;
  void SetUp() override {
    world.Service<Screen>().SetSize(1000, 500);
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddBehaviour<Canvas>();
    SceneObject* area = world.CreateObject("Joystick", canvas);
    auto* rt = area->AddBehaviour<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = {200, 200};
    area->SetLocalPosition({150, 150, 0});
    area->AddBehaviour<Image>();
    SceneObject* knob = world.CreateObject("Handle", area);
    knob->AddBehaviour<RectTransform>()->sizeDelta = {60, 60};
    knob->AddBehaviour<Image>();  // the knob is on top: a press there must still reach the stick
    stick = area->AddBehaviour<Joystick>();
    stick->handle = knob->handle();
    // A hidden button of the same name must not take the key.
    SceneObject* hidden = world.CreateObject("FlyBtn", canvas);
    hidden->AddBehaviour<RectTransform>();
    hidden->AddBehaviour<Image>();
    hidden->AddBehaviour<Button>()->onClick.AddListener([this] { clicks += 100; });
    hidden->SetActive(false);
    SceneObject* btn = world.CreateObject("FlyBtn", canvas);
    btn->AddBehaviour<RectTransform>()->sizeDelta = {80, 80};
    btn->SetLocalPosition({300, 100, 0});
    btn->AddBehaviour<Image>();
    fly = btn->AddBehaviour<Button>();
    fly->onClick.AddListener([this] { ++clicks; });
    world.Tick(0.02f);
  }
};
}  // namespace

TEST_F(HudFixture, KeyDirectionMovesTheStickLikeAFingerAndReleases) {
  StickFeed feed;
  feed.Feed(world, {1, 0});
  world.Tick(0.02f);
  EXPECT_NEAR(stick->value().x, 1, 1e-3f);
  EXPECT_NEAR(stick->value().y, 0, 1e-3f);
  // (1, 1) has length 1.414, yet the stick must stay at length 1.
  feed.Feed(world, {1, 1});  // diagonals are no faster than straight lines
  world.Tick(0.02f);
  EXPECT_NEAR(glm::length(stick->value()), 1, 1e-3f);
  feed.Feed(world, {0, 0});
  world.Tick(0.02f);
  EXPECT_FALSE(stick->isHeld());
  EXPECT_EQ(stick->value(), (Vec2{0, 0}));
}

TEST_F(HudFixture, AFingerOnTheStickWinsOverTheKeys) {
  auto& ui = world.Service<UIInput>();
  ui.PointerDown(0, {150, 150});  // the stick's centre
  // Dragging 50 units off the centre gives the stick a value that a key press to the right would
  // visibly change.
  ui.PointerMove(0, {150, 100});
  world.Tick(0.02f);
  ASSERT_TRUE(stick->isHeld());
  Vec2 byFinger = stick->value();
  StickFeed feed;
  feed.Feed(world, {1, 0});
  world.Tick(0.02f);
  EXPECT_FALSE(feed.holding());
  EXPECT_EQ(stick->value(), byFinger);
}

TEST_F(HudFixture, MappedKeyTapsTheActiveButtonOfThatName) {
  SceneObject* target = FindActiveNamed(world, "FlyBtn");
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->activeInHierarchy());
  // The button sits (300, 100) from the canvas centre; on a 1000 by 500 screen that centre is
  // (500, 250), which gives (800, 350).
  Vec2 at = ScreenCentre(*target);
  EXPECT_NEAR(at.x, 800, 1e-3f);
  EXPECT_NEAR(at.y, 350, 1e-3f);
  auto& ui = world.Service<UIInput>();
  ui.PointerDown(901, at);
  ui.PointerUp(901, at);
  world.Tick(0.02f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(HudFixture, AHeldKeyHoldsTheControlUntilItIsLetGo) {
  HeldControls keys;
  ASSERT_TRUE(keys.Press(world, "f", "NoSuchButton|FlyBtn"));  // the first of the names that is shown
  for (int i = 0; i < 10; ++i) world.Tick(0.02f);
  EXPECT_EQ(clicks, 0);  // still held
  keys.Release(world, "f");
  world.Tick(0.02f);
  EXPECT_EQ(clicks, 1);
  keys.Release(world, "f");  // a second release lifts nothing
  world.Tick(0.02f);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(keys.Press(world, "g", "NoSuchButton"));
}

TEST_F(HudFixture, AnUpOrDownControlDragsWhileHeld) {
  HeldControls keys;
  struct Case {
    const char* control;
    float y;
  } cases[] = {{"Joystick@up", 1}, {"Joystick@down", -1}};
  for (const Case& c : cases) {
    // Both rows use the same key, so the second one also shows that a key can be pressed again
    // after its release.
    ASSERT_TRUE(keys.Press(world, "space", c.control));
    world.Tick(0.02f);
    ASSERT_TRUE(stick->isHeld()) << c.control;
    EXPECT_NEAR(stick->value().y, c.y, 1e-3f) << c.control;
    EXPECT_NEAR(stick->value().x, 0, 1e-3f) << c.control;
    keys.Release(world, "space");
    world.Tick(0.02f);
    EXPECT_FALSE(stick->isHeld()) << c.control;
  }
}

TEST(KeyMap, EveryListedControlHasADefaultKey) {
  std::map<std::string, int> bound;
  // Controls match by their full text, so a name with an @ suffix counts apart from the bare name.
  // A control with no default key reads as 0 through operator[] and fails below.
  for (const auto& [key, control] : KeyMap::Defaults()) ++bound[control];
  for (const KeyMap::Control& c : KeyMap::Controls()) EXPECT_GT(bound[c.control], 0) << c.label << " " << c.control;
}
