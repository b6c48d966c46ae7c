// The harness's fingers reach the UI the way a player's do: through pointer events routed by the toolkit.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

const std::string kStreet = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/HeroStreet.json";

// Clicks are counted over the whole test, so the final check also covers the stick's press, moves
// and release.
TEST(ScenarioHarness, TapsAButtonAndHoldsTheStick) {
  Scenario s({.scene = kStreet});
  SceneObject* canvas = s.world().FindByName("Canvas");
  ASSERT_TRUE(canvas);
  SceneObject* button = s.world().CreateObject("SkillBtn", canvas);
  auto* rt = button->AddBehaviour<RectTransform>();
  // Equal anchors pin the button to the bottom right corner, so sizeDelta is its full size.
  rt->anchorMin = rt->anchorMax = {1, 0};
  rt->sizeDelta = {120, 120};
  button->SetLocalPosition({-200, 200, 0});
  button->AddBehaviour<Image>();
  int clicks = 0;
  button->AddBehaviour<Button>()->onClick.AddListener([&] { ++clicks; });
  s.Frame();
  ASSERT_TRUE(s.Tap("SkillBtn"));
  s.Frame();
  EXPECT_EQ(clicks, 1);

  auto* stick = s.world().FindObjectOfType<Joystick>();
  s.HoldStick({0.5f, -0.25f});
  s.Frame();
  EXPECT_NEAR(stick->value().x, 0.5f, 1e-3f);
  EXPECT_NEAR(stick->value().y, -0.25f, 1e-3f);
  // Moved without a release in between, so the same hold has to follow the finger to a new value.
  s.HoldStick({-1, 0});
  s.Frame();
  EXPECT_NEAR(stick->value().x, -1, 1e-3f);
  s.ReleaseStick();
  s.Frame();
  EXPECT_EQ(stick->value(), Vec2(0, 0));
  EXPECT_EQ(clicks, 1) << "the stick's finger presses no button";
}

TEST(ScenarioHarness, ABrokenSceneIsReportedNotThrown) {
  // The constructor must survive a missing file: the failure is kept in loaded() and error(), and
  // the error names the file so a failing run can be traced.
  Scenario s({.scene = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/NoSuchScene.json"});
  EXPECT_FALSE(s.loaded());
  EXPECT_NE(s.error().find("NoSuchScene.json"), std::string::npos) << s.error();
}

}  // namespace
}  // namespace hc::test
