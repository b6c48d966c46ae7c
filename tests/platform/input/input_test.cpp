/*
 * Feeds key, mouse and stick events into the input service and checks what game code reads frame
 * by frame. Pushed events take effect at the next Tick, so each test pushes, ticks and then
 * queries.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/world.h"

namespace hc {
namespace {

constexpr float kDt = 0.125f;

class InputTest : public ::testing::Test {
 protected:
  World world;
  Input& input = world.Service<Input>();
  // One frame; what the keys read during it.
  std::string Frame(const char* key) {
    world.Tick(kDt);
    std::string s;
    if (input.GetKeyDown(key)) s += "down ";
    if (input.GetKey(key)) s += "held ";
    if (input.GetKeyUp(key)) s += "up ";
    return s;
  }
};

TEST_F(InputTest, ScriptedPressEdgesLastOneFrame) {
  input.ScriptPress("Space", 0.25, 0.375);  // pressed on frame 2, released on frame 5
  std::vector<std::string> seen;
  // The press was scripted as "Space" and is read as "space", so case must not matter.
  for (int i = 0; i < 6; ++i) seen.push_back(Frame("space"));
  EXPECT_EQ(seen, (std::vector<std::string>{"", "down held ", "held ", "held ", "up ", ""}));
}

TEST_F(InputTest, ATapWithinOneFrameIsSpreadOverTwo) {
  input.PushKey("a", true);
  input.PushKey("a", false);
  input.PushKey("a", true);  // key repeat noise while held is ignored
  // The queued changes come out one per frame, so neither the press nor the release is lost.
  EXPECT_EQ(Frame("a"), "down held ");
  EXPECT_EQ(Frame("a"), "up ");
  EXPECT_EQ(Frame("a"), "down held ");
  EXPECT_EQ(Frame("a"), "held ");
}

TEST_F(InputTest, MouseButtonsAndPosition) {
  input.PushMousePosition({100, 50});
  input.PushMouseButton(0, true);
  world.Tick(kDt);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_EQ(input.mousePosition(), Vec3(100, 50, 0));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f) << "the first position is not a movement";
  input.PushMousePosition({120, 40});
  world.Tick(kDt);
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  // Movement is scaled by 0.1: 20 to the right gives 2, and 10 down gives -1.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);
  world.Tick(kDt);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f) << "no motion, no delta";
}

TEST_F(InputTest, KeyboardAxesEaseWhileRawAxesJump) {
  input.PushKey("d", true);
  world.Tick(kDt);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  // 3 * 0.125 = 0.375 after one frame; four frames would reach 1.5, but the axis stops at 1.
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.375f);  // 3 per second
  for (int i = 0; i < 3; ++i) world.Tick(kDt);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
  input.PushKey("d", false);
  input.PushKey("left", true);
  world.Tick(kDt);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.375f) << "reversing snaps through 0";
  input.PushAxis("Vertical", -0.6f);  // a stick
  world.Tick(kDt);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.6f);
  input.PushKey("w", true);
  world.Tick(kDt);
  // Size decides, not sign: the key's 1 beats the stick's -0.6.
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f) << "the larger of keys and stick";

  world.SetTimeScale(0);  // menus read input while the game is paused
  input.PushKey("left", false);
  // Eight frames are a full second of real time, ample for the axis to return to 0 although game
  // time stands still.
  for (int i = 0; i < 8; ++i) world.Tick(kDt);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace hc
