/*
 * Checks that a CameraRig bound to an Animator takes the settings listed for the current animation
 * state, and returns to its own when no state matches or the Animator is gone.
 */
#include <gtest/gtest.h>

#include "platform/anim/animation_library.h"
#include "platform/anim/camera_rig_binding.h"
#include "platform/content.h"
#include "platform/render/camera.h"
#include "platform/world.h"

namespace hc {
namespace {

TEST(CameraRigBinding, AnimatorStatesPickTheRigSettings) {
  SetContentRoot(HEROCITY_CONTENT_DIR);
  World world;
  SceneObject* soldier = world.CreateObject("Soldier");
  SceneObject* cam = world.CreateObject("Camera");
  cam->AddBehaviour<Camera>();
  auto* rig = cam->AddBehaviour<CameraRig>();
  rig->target = soldier->handle();
  // Without damping the camera reaches its offset at once, so its position can be compared
  // directly.
  rig->positionDamping = 0;
  rig->rotationDamping = 0;
  rig->offset = {0, 2, -5};
  CameraRigState running;
  running.state = "Run";
  running.offset = {0, 3, -9};
  running.positionDamping = 0;
  running.rotationDamping = 0;
  rig->states = {running};
  auto* anim = soldier->AddBehaviour<Animator>();
  anim->controller.controller = AnimationLibrary::Shared().Controller("Soldier");
  BindCameraRigToAnimator(*rig, *anim);

  world.Tick(0.02f);
  EXPECT_EQ(rig->activeSettings().offset, Vec3(0, 2, -5));
  anim->Play("Run", 0, 0);
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_EQ(rig->activeSettings().offset, Vec3(0, 3, -9));
  EXPECT_NEAR(glm::distance(cam->position(), Vec3(0, 3, -9)), 0, 1e-4);
  // The binding has to outlive its Animator: the rig keeps ticking and falls back to its own
  // offset.
  world.Destroy(anim);
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_EQ(rig->activeSettings().offset, Vec3(0, 2, -5));
}

}  // namespace
}  // namespace hc
