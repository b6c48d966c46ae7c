// The view's turning rule and the two rigs that carry it, on a street with the hero: the dead zone, the
// pitch limit and the field of view it pulls, the slow yaw of the super laser with the hero facing along the
// view, the mech turning with the view, and the follow camera's place behind its target.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_manager.h"
#include "hero/camera_follow_target.h"
#include "hero/camera_follow.h"
#include "hero/player_ctrl.h"
#include "platform/render/camera.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

const std::string kStreet = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/HeroStreet.json";

struct StreetView {
  StreetView() : s({.scene = kStreet, .isHulk = false}) {
    hero = s.SpawnHero({0, 1.1f, 0});
    s.Step(0.2f);
    cam = Camera::main(s.world());
    SceneObject* o = s.world().CreateObject("CameraTarget");
    target = o->AddBehaviour<CameraFollowTarget>([](CameraFollowTarget& t) {
      t.disPlayer = {0, 1.2f, 0};
      t.disIS = {0, 4, 0};
      t.slerpRotate = {10, 0, 0};
    });
    s.Frame();
  }
  Scenario s;
  SceneObject* hero = nullptr;
  Camera* cam = nullptr;
  CameraFollowTarget* target = nullptr;
};

TEST(ViewTurn, DeadZonePitchLimitAndFieldOfView) {
  StreetView v;
  ASSERT_TRUE(v.cam && v.target);
  v.target->CameraRotate(0.15f, 0.19f);
  EXPECT_FLOAT_EQ(v.target->rotateY, 0) << "below 0.2 is no turn";
  EXPECT_FLOAT_EQ(v.target->rotateX, 0);
  v.target->CameraRotate(2, 0);
  EXPECT_FLOAT_EQ(v.target->rotateY, 9);
  // Dragged far down: the pitch stops at -20; on the ground the view widens towards 20 (= -20 + 40).
  v.cam->fieldOfView = 60;
  for (int i = 0; i < 60; ++i) v.target->CameraRotate(0, -5);
  EXPECT_FLOAT_EQ(v.target->rotateX, -20);
  EXPECT_NEAR(v.cam->fieldOfView, 20, 0.1f);
  EXPECT_NEAR(std::fmod(v.target->object().eulerAngles().x + 360, 360.0f), 350, 0.01f) << "base 10 + pitch -20";
  // In flight it goes to 30.
  v.hero->GetBehaviour<PlayerCtrl>()->isFly = true;
  for (int i = 0; i < 60; ++i) v.target->CameraRotate(0, -5);
  EXPECT_NEAR(v.cam->fieldOfView, 30, 0.1f);
}

TEST(ViewTurn, TheSuperLaserTurnsSlowlyAndTheHeroFacesAlongTheView) {
  StreetView v;
  v.s.gm().IsLayzer(true);
  v.target->CameraRotate(10, 0);
  EXPECT_FLOAT_EQ(v.target->rotateY, 5);
  EXPECT_NEAR(v.hero->eulerAngles().y, 5, 0.5f);
  v.s.gm().IsLayzer(false);
}

TEST(ViewTurn, TheTargetKeepsBesideTheHeroAndTheDrivenMechTurnsWithTheView) {
  StreetView v;
  v.hero->SetPosition({3, 1.1f, 7});
  v.s.Frame();
  EXPECT_LT(Distance(v.target->object().position(), v.hero->position() + Vec3(0, 1.2f, 0)), 1e-3f);
  v.target->CameraRotate(10, 0);  // 45 degrees
  v.s.gm().Isdrive(true);
  v.s.Frame();
  EXPECT_NEAR(v.hero->eulerAngles().y, 45, 0.5f);
  EXPECT_LT(Distance(v.target->object().position(), v.hero->position() + Vec3(0, 4, 0)), 1e-3f) << "the mech's offset";
  v.s.gm().Isdrive(false);
}

TEST(ViewTurn, TheFollowCameraSitsBehindItsTargetAndCatchesUpWhenFar) {
  StreetView v;
  SceneObject* o = v.s.world().CreateObject("FollowCamera");
  auto* follow = o->AddBehaviour<CameraFollow>([&](CameraFollow& f) {
    f.fllowTarget = v.hero->handle();
    f.fllowTime = 5;
  });
  v.s.world().CreateObject("Eye", o)->SetLocalPosition({0, 0.5f, 0});
  v.s.Frame();
  const Vec3 behind = v.hero->position() + Vec3(0, 1.5f, -2);
  EXPECT_LT(Distance(o->position(), behind), 1e-3f);
  EXPECT_NEAR(follow->GetHorizontalAngle(), 0.5f, 1e-4f);
  v.hero->SetPosition(v.hero->position() + Vec3(0, 0, 60));
  v.s.Frame();
  EXPECT_NEAR(Distance(o->position(), behind), 5, 0.01f) << "five units per frame towards its place";
  EXPECT_FALSE(follow->enterShowTime);
  follow->CameraRotate({0.1f, 0.1f});
  EXPECT_FLOAT_EQ(follow->rotateY, 0);
  o->SetActive(false);
  EXPECT_TRUE(follow->enterShowTime);
}

}  // namespace
}  // namespace hc::test
