/*
 * Drives an on-screen stick through pointer events and checks its value, its knob and what its
 * listener hears. The fixture builds one stick with its knob and gathers the reports in a vector,
 * which tests clear before counting. Input is fed to UIInput first, and a world tick follows
 * before results are read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "platform/world.h"

using namespace hc;

namespace {
struct JoystickFixture : ::testing::Test {
  World world;
  Joystick* stick = nullptr;
  SceneObject* knob = nullptr;
  std::vector<Vec2> reports;
  void SetUp() override {
    world.Service<Screen>().SetSize(1000, 500);
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddBehaviour<Canvas>();
    SceneObject* area = world.CreateObject("Joystick", canvas);
    auto* rt = area->AddBehaviour<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    // Half this size, 100 units, is the stick's radius: a pointer 3 pixels from the centre gives
    // 0.03.
    rt->sizeDelta = {200, 200};
    area->SetLocalPosition({150, 150, 0});  // centred at (150, 150) on the screen
    area->AddBehaviour<Image>();
    knob = world.CreateObject("Handle", area);
    knob->AddBehaviour<RectTransform>()->sizeDelta = {60, 60};
    stick = area->AddBehaviour<Joystick>();
    stick->handle = knob->handle();
    stick->AddListener([this](Vec2 v) { reports.push_back(v); });
    world.Tick(0.02f);
    reports.clear();
  }
  UIInput& in() { return world.Service<UIInput>(); }
};

void ExpectVec(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
}
}  // namespace

TEST_F(JoystickFixture, ValueFollowsTheDragClampedToTheRadius) {
  in().PointerDown(7, {150, 150});
  in().PointerMove(7, {153, 150});  // small moves count at once (no drag threshold for a stick)
  world.Tick(0.02f);
  ExpectVec(stick->value(), {0.03f, 0});

  // Pointer (150, 90) lies 60 below the centre, so the value is -0.6 and the knob sits at -60. At
  // (450, 450) the offset (300, 300) exceeds the radius: its direction is kept and its length cut
  // to 1.
  struct Step {
    Vec2 pointer, value, knob;
  } steps[] = {
      {{200, 150}, {0.5f, 0}, {50, 0}},
      {{150, 90}, {0, -0.6f}, {0, -60}},
      {{450, 150}, {1, 0}, {100, 0}},                          // far outside: held at the rim
      {{450, 450}, {0.70710678f, 0.70710678f}, {70.710678f, 70.710678f}},
      {{-500, 150}, {-1, 0}, {-100, 0}},
  };
  for (const Step& s : steps) {
    in().PointerMove(7, s.pointer);
    world.Tick(0.02f);
    ExpectVec(stick->value(), s.value);
    ExpectVec(Vec2(knob->localPosition()), s.knob);
    ASSERT_FALSE(reports.empty());
    ExpectVec(reports.back(), s.value);
  }
  EXPECT_LE(glm::length(stick->value()), 1.0f + 1e-5f);

  // A second finger does not take the stick over.
  in().PointerDown(8, {150, 150});
  in().PointerMove(8, {250, 150});
  world.Tick(0.02f);
  // Following finger 8 would have given (1, 0); this is still finger 7's value.
  ExpectVec(stick->value(), {-1, 0});
  in().PointerUp(8, {250, 150});

  in().PointerUp(7, {-500, 150});
  // Cleared after the lift, so the two ticks yield exactly two reports, the first already zero.
  reports.clear();
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_FALSE(stick->isHeld());
  ExpectVec(stick->value(), {0, 0});
  ExpectVec(Vec2(knob->localPosition()), {0, 0});
  ASSERT_EQ(reports.size(), 2u);  // reported every frame, zero while released
  ExpectVec(reports[0], {0, 0});
  ExpectVec(reports[1], {0, 0});
}

TEST_F(JoystickFixture, PressOutsideDoesNothingAndListenersCanBeRemoved) {
  // The stick spans 50 to 250 on both axes. This press misses it, and sliding onto its centre
  // afterwards does not grab it.
  in().PointerDown(1, {600, 400});
  in().PointerMove(1, {150, 150});
  world.Tick(0.02f);
  EXPECT_FALSE(stick->isHeld());
  ExpectVec(stick->value(), {0, 0});
  in().PointerUp(1, {150, 150});

  auto id = stick->AddListener([](Vec2) {});
  EXPECT_TRUE(stick->RemoveListener(id));
  EXPECT_FALSE(stick->RemoveListener(id));
  reports.clear();
  stick->object().SetActive(false);
  world.Tick(0.02f);
  EXPECT_TRUE(reports.empty());  // an inactive stick reports nothing
}
