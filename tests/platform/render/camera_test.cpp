#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/world.h"

using namespace hc;

namespace {
constexpr float kEps = 1e-3f;

struct CameraFixture : ::testing::Test {
  World world;
  Camera* cam = nullptr;
  void SetUp() override {
    world.Service<Screen>().SetSize(1000, 500);
    SceneObject* o = world.CreateObject("Cam");
    o->SetTag("MainCamera");
    cam = o->AddBehaviour<Camera>();
    cam->fieldOfView = 90;  // tan(45) = 1: a point at depth d spans +-d vertically, +-2d horizontally
  }
};
}  // namespace

TEST_F(CameraFixture, ProjectsKnownPoints) {
  struct Case {
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {{0, 0, 10}, {500, 250, 10}},    // straight ahead: centre of the screen
      {{10, 0, 10}, {750, 250, 10}},   // right half-way to the edge
      {{0, 10, 10}, {500, 500, 10}},   // top edge
      {{-20, -5, 10}, {0, 125, 10}},   // left edge, lower quarter
      {{10, 0, -10}, {250, 250, -10}}, // behind: negative depth, mirrored through the centre
  };
  for (const Case& c : cases) {
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, kEps) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.y, c.screen.y, kEps);
    EXPECT_NEAR(s.z, c.screen.z, kEps);
    Vec3 v = cam->WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.screen.x / 1000, kEps);
    EXPECT_NEAR(v.y, c.screen.y / 500, kEps);
  }
}

TEST_F(CameraFixture, FollowsTheObjectsPose) {
  // Turned to face +X and moved: a point ahead of it lands in the centre, one to its right (-Z) right.
  cam->object().SetPosition({5, 1, 0});
  cam->object().SetRotation(QuatFromEuler({0, 90, 0}));
  Vec3 ahead = cam->WorldToScreenPoint({15, 1, 0});
  EXPECT_NEAR(ahead.x, 500, kEps);
  EXPECT_NEAR(ahead.y, 250, kEps);
  EXPECT_NEAR(ahead.z, 10, kEps);
  EXPECT_GT(cam->WorldToScreenPoint({15, 1, -3}).x, 500);
  EXPECT_LT(cam->WorldToScreenPoint({-5, 1, 0}).z, 0);
}

TEST_F(CameraFixture, RaysAndInverseProjection) {
  cam->object().SetPosition({1, 2, 3});
  cam->object().SetRotation(QuatFromEuler({20, 30, 0}));
  Ray centre = cam->ScreenPointToRay(Vec2{500, 250});
  Vec3 fwd = cam->object().forward();
  EXPECT_NEAR(glm::length(centre.direction - fwd), 0, kEps);
  EXPECT_NEAR(glm::length(centre.origin - (Vec3{1, 2, 3} + fwd * cam->nearClipPlane)), 0, kEps);
  Ray vpCentre = cam->ViewportPointToRay(Vec2{0.5f, 0.5f});
  EXPECT_NEAR(glm::length(vpCentre.direction - fwd), 0, kEps);

  // A screen point taken back into the world at its depth is the same point, and the ray passes it.
  Vec3 p{4, 0, 12};
  Vec3 s = cam->WorldToScreenPoint(p);
  EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(s) - p), 0, 1e-2f);
  Ray r = cam->ScreenPointToRay(Vec2(s));
  Vec3 toP = glm::normalize(p - r.origin);
  EXPECT_NEAR(glm::length(toP - r.direction), 0, kEps);
}

TEST_F(CameraFixture, MainIsTheFirstEnabledTaggedCamera) {
  EXPECT_EQ(Camera::main(world), cam);
  SceneObject* other = world.CreateObject("Other");
  other->SetTag("MainCamera");
  Camera* second = other->AddBehaviour<Camera>();
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(world), second);
  second->object().SetActive(false);
  EXPECT_EQ(Camera::main(world), nullptr);
  world.CreateObject("Untagged")->AddBehaviour<Camera>();
  EXPECT_EQ(Camera::main(world), nullptr);
  // Both on: the first in the hierarchy, which re-ordering and re-tagging change.
  second->object().SetActive(true);
  cam->SetEnabled(true);
  EXPECT_EQ(Camera::main(world), cam);
  other->SetSiblingIndex(0);
  EXPECT_EQ(Camera::main(world), second);
  other->SetTag("Untagged");
  EXPECT_EQ(Camera::main(world), cam);
}

TEST_F(CameraFixture, ClientMatricesAgreeWithTheProjection) {
  cam->object().SetPosition({2, 0, -1});
  cam->object().SetRotation(QuatFromEuler({10, -40, 0}));
  Vec3 p{-3, 2, 8};
  Vec4 clip = cam->projectionMatrix() * cam->viewMatrix() * Vec4(p, 1);
  Vec3 ndc = Vec3(clip) / clip.w;
  Vec3 vp = cam->WorldToViewportPoint(p);
  EXPECT_NEAR((ndc.x + 1) / 2, vp.x, kEps);
  EXPECT_NEAR((ndc.y + 1) / 2, vp.y, kEps);
  EXPECT_NEAR(clip.w, vp.z, kEps);
}
