/*
 * Checks that a camera rig keeps its camera at an offset from a target, turned with it. The
 * fixture puts camera and rig on one object aimed at a hero; the tests move the hero, change the
 * target or switch the named state, tick the world, and measure how far the camera is from where
 * it should settle.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/camera_rig.h"
#include "platform/world.h"

using namespace hc;

namespace {
struct RigFixture : ::testing::Test {
  World world;
  SceneObject* hero = nullptr;
  SceneObject* camObj = nullptr;
  Camera* cam = nullptr;
  CameraRig* rig = nullptr;
  void SetUp() override {
    hero = world.CreateObject("Hero");
    camObj = world.CreateObject("Cam");
    cam = camObj->AddBehaviour<Camera>();
    rig = camObj->AddBehaviour<CameraRig>();
    rig->target = hero->handle();
    rig->offset = {0, 2, -5};
    rig->positionDamping = 0.2f;
    rig->rotationDamping = 0.1f;
  }
  void Run(float seconds) {
    // The small margin absorbs float error in the summed steps: Run(0.2f) gives ten ticks, even if
    // t ends a hair under 0.2.
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) world.Tick(0.02f);
  }
  // The offset turns with the hero. This measures against the rig's own offset, so it means
  // nothing while a state's offset or another target is in use.
  float Gap() const { return Distance(camObj->position(), hero->position() + hero->rotation() * rig->offset); }
};
}  // namespace

TEST_F(RigFixture, StartsFramedThenFollowsWithDamping) {
  world.Tick(0.02f);
  EXPECT_NEAR(Gap(), 0, 1e-4f);
  EXPECT_LT(AngleBetween(camObj->rotation(), hero->rotation()), 0.01f);

  // The settled place goes from (0, 2, -5) to (5, 2, 0), so the gap opens at about 7.07 before
  // damping closes it.
  hero->SetPosition({10, 0, 0});
  hero->SetRotation(QuatFromEuler({0, 90, 0}));
  world.Tick(0.02f);
  float first = Gap();
  EXPECT_GT(first, 1.0f);  // damped: not there after one frame
  Run(0.2f);
  float later = Gap();
  EXPECT_LT(later, first);
  Run(2.0f);
  EXPECT_LT(Gap(), 0.01f);
  EXPECT_LT(AngleBetween(camObj->rotation(), hero->rotation()), 0.1f);
  // Looking along the target: the hero sits straight below the screen centre's line of sight.
  EXPECT_NEAR(cam->WorldToViewportPoint(hero->position() + Vec3{0, 2, 0}).x, 0.5f, 1e-3f);
}

TEST_F(RigFixture, SwitchesTarget) {
  world.Tick(0.02f);
  SceneObject* mech = world.CreateObject("Mech");
  mech->SetPosition({0, 0, 50});
  rig->SetTarget(mech->handle());
  world.Tick(0.02f);
  EXPECT_GT(Distance(camObj->position(), Vec3{0, 2, 45}), 1.0f);  // glides
  Run(3.0f);
  EXPECT_LT(Distance(camObj->position(), Vec3{0, 2, 45}), 0.01f);

  rig->SetTarget(hero->handle(), true);  // jumps
  world.Tick(0.02f);
  EXPECT_LT(Gap(), 1e-4f);
}

TEST_F(RigFixture, StateSettingsFollowTheStateSource) {
  std::string state = "Idle";
  CameraRigState fly;
  fly.state = "Fly";
  fly.offset = {0, 5, -10};
  fly.fieldOfView = 30;
  fly.positionDamping = 0;
  rig->states = {fly};
  // Captured by reference, so assigning to state below is enough to switch the rig.
  rig->SetStateSource([&state] { return state; });
  cam->fieldOfView = 60;
  world.Tick(0.02f);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60);  // own settings leave the field of view alone

  state = "Fly";
  world.Tick(0.02f);
  EXPECT_NEAR(Distance(camObj->position(), Vec3{0, 5, -10}), 0, 1e-4f);  // no damping in this state
  // Zero position damping does not make the field of view jump: it is only checked to have started
  // down from 60, and reaches 30 during the run below.
  EXPECT_LT(cam->fieldOfView, 60);
  Run(3.0f);
  EXPECT_NEAR(cam->fieldOfView, 30, 0.01f);

  state = "Run";  // no entry: back to the rig's own offset
  Run(3.0f);
  EXPECT_LT(Gap(), 0.01f);
}
