// A game controller's right stick turns the view as a right-button drag does: held over, the view turns
// steadily (about 120 degrees a second sideways at full tilt, slower at a slight tilt) and stops when the
// stick comes back; the left stick walks.
#include <SDL.h>
#include <gtest/gtest.h>

#include "hero/camera_follow_target.h"
#include "hero/camera_rotate.h"
#include "platform/window/input_bridge.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

const std::string kStreet = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/HeroStreet.json";

SDL_Event Axis(SDL_GameControllerAxis axis, float tilt) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(tilt * 32767);
  return e;
}

TEST(ControllerLook, TheRightStickTurnsTheViewWhileHeldAndTheLeftStickWalks) {
  Scenario s({.scene = kStreet, .isHulk = true});
  SceneObject* hero = s.SpawnHero({0, 1.1f, 0});
  ASSERT_NE(hero, nullptr);
  auto* target = s.world().CreateObject("CameraTarget")->AddBehaviour<CameraFollowTarget>();
  s.world().CreateObject("CameraRotate")->AddBehaviour<CameraRotate>();
  InputBridge bridge(s.world());
  auto run = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      bridge.BeginFrame();
      s.Frame();
    }
  };
  run(0.2f);
  const float before = target->rotateY;
  bridge.Handle(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1), 1920, 1080, 1);
  run(1);
  EXPECT_NEAR(target->rotateY - before, 120, 8) << "full tilt to the right, a second";
  bridge.Handle(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0), 1920, 1080, 1);
  run(0.1f);
  const float stopped = target->rotateY;
  run(0.5f);
  EXPECT_FLOAT_EQ(target->rotateY, stopped) << "a stick let go stops the turn";
  // A slight tilt to the left turns slowly, and still turns at a high frame rate.
  bridge.Handle(Axis(SDL_CONTROLLER_AXIS_RIGHTX, -0.3f), 1920, 1080, 1);
  for (int i = 0; i < 144; ++i) {
    bridge.BeginFrame();
    s.world().Tick(1.0f / 144);
  }
  EXPECT_NEAR(target->rotateY - stopped, -36, 6);
  bridge.Handle(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0), 1920, 1080, 1);
  // The left stick pushed forward walks the hero.
  const Vec3 start = hero->position();
  bridge.Handle(Axis(SDL_CONTROLLER_AXIS_LEFTY, -1), 1920, 1080, 1);
  run(1);
  EXPECT_GT(Distance(hero->position(), start), 2);
}

}  // namespace
}  // namespace hc::test
