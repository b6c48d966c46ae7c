/*
 * Checks the layout arithmetic from canvas units to screen pixels and back. A canvas derives its
 * scale factor from the screen size, rectangles resolve their anchors against their parent, and
 * the utility functions map screen points back into a rectangle's own units. Expected numbers are
 * worked out by hand from the anchors, pivots and sizes.
 */
#include <gtest/gtest.h>

#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

using namespace hc;

namespace {
RectTransform* AddRect(SceneObject* o, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 sizeDelta, Vec2 pos) {
  auto* rt = o->AddBehaviour<RectTransform>();
  rt->anchorMin = aMin;
  rt->anchorMax = aMax;
  rt->pivot = pivot;
  rt->sizeDelta = sizeDelta;
  rt->SetAnchoredPosition(pos);
  return rt;
}

void ExpectCorner(const Vec3& got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
}
}  // namespace

// The factor blends the width and height ratios geometrically: (w / 1280)^(1 - match) * (h /
// 720)^match. For 2560x1080 at 0.5 the ratios are 2 and 1.5, giving sqrt(3) = 1.7320508, where a
// plain average would give 1.75.
TEST(CanvasScale, ScaleWithScreenSize) {
  struct Case {
    int w, h;
    float match, factor;
  } cases[] = {
      {2560, 1080, 1, 1.5f}, {1440, 1080, 1, 1.5f},   {1920, 1080, 1, 1.5f},  {2560, 1080, 0, 2.0f},
      {1440, 1080, 0, 1.125f}, {2560, 1080, 0.5f, 1.7320508f}, {1280, 720, 0.3f, 1.0f},
  };
  for (const Case& c : cases) {
    World world;
    world.Service<Screen>().SetSize(c.w, c.h);
    auto* canvas = world.CreateObject("Canvas")->AddBehaviour<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ComputedScaleFactor(), c.factor, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    EXPECT_NEAR(canvas->rect().width * c.factor, float(c.w), 1e-2f);
  }
}

TEST(RectTransformLayout, CornersAndContainmentUnderAScaledCanvas) {
  World world;
  world.Service<Screen>().SetSize(2560, 1440);
  SceneObject* root = world.CreateObject("Canvas");
  auto* canvas = root->AddBehaviour<Canvas>();
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;  // 1280x720 units, two pixels each
  canvas->referenceResolution = {1280, 720};

  // A bar stretched along the bottom edge, 50 units in from each side, raised by 10.
  SceneObject* bar = world.CreateObject("Bar", root);
  // With stretched anchors sizeDelta is added to the anchored span: 1280 - 100 = 1180 wide, 0 + 80
  // high. The rectangle is relative to the pivot, hence x = -590. Corners run bottom-left,
  // top-left, top-right, bottom-right.
  auto* barRect = AddRect(bar, {0, 0}, {1, 0}, {0.5f, 0}, {-100, 80}, {0, 10});
  EXPECT_EQ(barRect->rect(), (Rect{-590, 0, 1180, 80}));
  auto c = barRect->GetWorldCorners();
  ExpectCorner(c[0], {100, 20});
  ExpectCorner(c[1], {100, 180});
  ExpectCorner(c[2], {2460, 180});
  ExpectCorner(c[3], {2460, 20});

  // A button pinned to the bar's top-right corner by its own top-right pivot, drawn at half scale.
  SceneObject* button = world.CreateObject("Button", bar);
  // The bar's top-right is (1230, 90) in units, so the pivot lands at (1220, 85), or pixel (2440,
  // 170). Half scale makes the button 100x20 units, 200x40 pixels, growing left and down from
  // there.
  auto* buttonRect = AddRect(button, {1, 1}, {1, 1}, {1, 1}, {200, 40}, {-10, -5});
  button->SetLocalScale({0.5f, 0.5f, 1});
  c = buttonRect->GetWorldCorners();
  ExpectCorner(c[0], {2240, 130});
  ExpectCorner(c[1], {2240, 170});
  ExpectCorner(c[2], {2440, 170});
  ExpectCorner(c[3], {2440, 130});

  struct Point {
    Vec2 screen;
    bool inside;
  } points[] = {{{2300, 150}, true}, {{2440, 170}, true}, {{2230, 150}, false}, {{2300, 171}, false}};
  // A point exactly on the corner counts as inside; one pixel above the top edge does not.
  for (const Point& p : points)
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*buttonRect, p.screen), p.inside)
        << p.screen.x << "," << p.screen.y;

  Vec2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*buttonRect, {2440, 170}, local));
  EXPECT_NEAR(local.x, 0, 1e-3f);  // the pivot
  EXPECT_NEAR(local.y, 0, 1e-3f);
  // Both the canvas scale and the button's own half scale are undone, so 200 pixels left of the
  // pivot reads as -200 units.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*buttonRect, {2240, 130}, local));
  EXPECT_NEAR(local.x, -200, 1e-3f);
  EXPECT_NEAR(local.y, -40, 1e-3f);

  // The stretched bar follows the screen; its anchored position stays.
  world.Service<Screen>().SetSize(1280, 720);
  // The factor drops from 2 to 1, and the corners reflect it without a tick in between.
  c = barRect->GetWorldCorners();
  ExpectCorner(c[0], {50, 10});
  ExpectCorner(c[2], {1230, 90});
  EXPECT_EQ(barRect->anchoredPosition(), (Vec2{0, 10}));
}

TEST(RectTransformLayout, RotationAndEdgeOnPlanes) {
  World world;
  world.Service<Screen>().SetSize(1000, 1000);
  SceneObject* root = world.CreateObject("Canvas");
  root->AddBehaviour<Canvas>();
  SceneObject* card = world.CreateObject("Card", root);
  auto* rt = AddRect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
  card->SetLocalEulerAngles({0, 0, 90});  // turned a quarter about the axis into the screen
  // The turned card covers 450 to 550 across and 400 to 600 up, so only the first point hits.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {500, 590}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {590, 500}));
  card->SetLocalEulerAngles({0, 90, 0});  // edge-on: nothing can be touched
  Vec2 local;
  // The plane now runs along the line of sight, so a screen point has no single place on it.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {500, 500}, local));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {500, 500}));
}
