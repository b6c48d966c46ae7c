/*
 * Drives a world frame by frame and checks what renderers report about being seen. Tests move or
 * switch things, call Frames so that World::Tick works out visibility again, then read isVisible()
 * and the counter sitting on the same object as the renderer. Nothing set between ticks is
 * expected to show before the next one. The last test applies the same pattern to the render
 * system's list of particle systems.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/world.h"

using namespace hc;

namespace {
class VisibilityCounter : public Behaviour {
 public:
  int shown = 0, hidden = 0;
  HC_FIELDS(VisibilityCounter)
  void OnBecameVisible() override { ++shown; }
  void OnBecameInvisible() override { ++hidden; }
};

// Google Test builds a new fixture for each test, so the world is empty and the counts are zero at
// the start.
struct VisibilityFixture : ::testing::Test {
  World world;
  Camera* cam = nullptr;
  SceneObject* box = nullptr;
  Renderer* renderer = nullptr;
  VisibilityCounter* counter = nullptr;
  void SetUp() override {
    cam = world.CreateObject("Cam")->AddBehaviour<Camera>();
    box = world.CreateObject("Box");
    renderer = box->AddBehaviour<MeshRenderer>();
    counter = box->AddBehaviour<VisibilityCounter>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(0.02f);
  }
};
}  // namespace

TEST_F(VisibilityFixture, ReportsOnceOnEnteringAndLeavingTheView) {
  box->SetPosition({0, 0, -10});  // behind the camera
  Frames(3);
  EXPECT_FALSE(renderer->isVisible());
  EXPECT_EQ(counter->shown, 0);

  box->SetPosition({0, 0, 10});
  Frames(5);
  EXPECT_TRUE(renderer->isVisible());
  EXPECT_EQ(counter->shown, 1);
  // Still zero, so starting out of view was not reported as leaving it.
  EXPECT_EQ(counter->hidden, 0);

  box->SetPosition({500, 0, 10});  // far off to the side
  Frames(5);
  EXPECT_FALSE(renderer->isVisible());
  EXPECT_EQ(counter->shown, 1);
  EXPECT_EQ(counter->hidden, 1);
}

TEST_F(VisibilityFixture, EdgesClipPlanesAndCameraState) {
  // A box straddling the view's edge counts; one beyond the far plane does not.
  box->SetPosition({0, 0, 10});
  Frames(1);
  ASSERT_TRUE(renderer->isVisible());
  // Half the view's width at depth 10: 10 * tan(30°) is about 5.77, times the aspect. The box
  // reaches 0.5 from its centre, so with the centre 0.4 outside, a strip of 0.1 is still in view.
  float halfWidthAt10 = 10 * std::tan(glm::radians(30.0f)) * cam->aspect();
  box->SetPosition({halfWidthAt10 + 0.4f, 0, 10});
  Frames(1);
  EXPECT_TRUE(renderer->isVisible());
  box->SetPosition({0, 0, cam->farClipPlane + 2});
  Frames(1);
  EXPECT_FALSE(renderer->isVisible());

  box->SetPosition({0, 0, 10});
  Frames(1);
  ASSERT_TRUE(renderer->isVisible());
  cam->SetEnabled(false);  // no camera left: nothing is seen
  Frames(1);
  EXPECT_FALSE(renderer->isVisible());
  cam->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(renderer->isVisible());
  renderer->SetEnabled(false);  // a disabled renderer is not seen either
  Frames(1);
  EXPECT_FALSE(renderer->isVisible());
  // The box came into view at the start, on returning from beyond the far plane and when the
  // camera came back on; it left through the far plane, the camera and the renderer.
  EXPECT_EQ(counter->shown, 3);
  EXPECT_EQ(counter->hidden, 3);
}

TEST_F(VisibilityFixture, CullingMaskAndLines) {
  box->SetPosition({0, 0, 10});
  box->SetLayer(9);
  // Clears bit 9 alone, so the box, straight ahead on layer 9, is left out by its layer and not by
  // its position.
  cam->cullingMask = ~(1 << 9);
  Frames(1);
  EXPECT_FALSE(renderer->isVisible());

  SceneObject* lineObj = world.CreateObject("Line");
  auto* line = lineObj->AddBehaviour<LineRenderer>();
  line->SetPositions({{-100, 0, -5}, {-100, 0, 40}});  // off to the left
  Frames(1);
  EXPECT_FALSE(line->isVisible());
  // Only a point changes and the object stays put, so the line's bounds have to follow its points.
  line->SetPosition(1, {0, 0, 40});  // now it crosses the view
  Frames(1);
  EXPECT_TRUE(line->isVisible());
}

// The client finds particle systems through this list instead of walking the scene every frame.
TEST(ParticleSystemList, HoldsEveryLiveSystemInactiveOnesIncludedAndForgetsDestroyedOnes) {
  World world;
  auto* smoke = world.CreateObject("Smoke")->AddBehaviour<ParticleSystem>();
  SceneObject* sparksObj = world.CreateObject("Sparks");
  auto* sparks = sparksObj->AddBehaviour<ParticleSystem>();
  // Switched off before the first tick, yet still expected in the list, in creation order.
  smoke->object().SetActive(false);
  world.Tick(0.02f);
  auto& rs = world.Service<RenderSystem>();
  EXPECT_EQ(rs.ParticleSystems(), (std::vector<ParticleSystem*>{smoke, sparks}));
  world.Destroy(sparksObj);
  world.Tick(0.02f);
  EXPECT_EQ(rs.ParticleSystems(), (std::vector<ParticleSystem*>{smoke}));
}
