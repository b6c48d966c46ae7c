/*
 * Checks how city parts are faded and switched off or on by their distance from the hero, and how
 * materials and crosshair targets are handled. The streaming tests build a hero and a city in a
 * World, add parts as children of the city, attach DistrictStreaming and then advance time with
 * Tick. Passes come about 3 seconds apart, so a test that moves the hero must run on to the next
 * pass before it looks. The MaterialModes and CrosshairCoordinates tests call static functions
 * directly and need no ticking.
 */
#include <gtest/gtest.h>

#include "core/district_streaming.h"
#include "core/material_modes.h"
#include "core/crosshair_coordinates.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/world.h"

namespace hc::test {
namespace {

class StreamingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hero = world.CreateObject("Hero");
    city = world.CreateObject("City");
  }
  // With drawn false the part gets no renderer, so it has no material to fade. Each drawn part
  // gets a material of its own, so parts do not share a fade.
  SceneObject* Part(const char* name, Vec3 at, bool drawn = true) {
    SceneObject* p = world.CreateObject(name, city);
    p->SetPosition(at);
    if (drawn) p->AddBehaviour<MeshRenderer>()->SetSharedMaterials({std::make_shared<Material>()});
    return p;
  }
  // The player handle is set before the first Tick, because the first pass runs as soon as the
  // behaviour starts.
  DistrictStreaming* Stream() {
    auto* s = city->AddBehaviour<DistrictStreaming>();
    s->player = hero->handle();
    return s;
  }
  // Steps in 0.05 s frames until at least the given time has passed; the last frame may go
  // slightly over.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) world.Tick(0.05f);
  }
  World world;
  SceneObject* hero = nullptr;
  SceneObject* city = nullptr;
};

// The hero stands at the origin, so the distance is exactly 40. Both comparisons are strict: 50
// hides, 30 shows, and 40 does neither.
TEST_F(StreamingTest, APartExactlyAtTheThresholdKeepsItsState) {
  SceneObject* edge = Part("Edge", {40, 0, 0});
  DistrictStreaming* s = Stream();
  Run(4);
  EXPECT_FALSE(s->IsHidden(edge));
  EXPECT_FALSE(s->IsShown(edge));
  EXPECT_TRUE(edge->activeSelf());
}

TEST_F(StreamingTest, AFarPartFadesOutAndComesBackOpaqueWhenNear) {
  SceneObject* block = Part("Block", {50, 0, 0});
  DistrictStreaming* s = Stream();
  Run(0.5f);
  EXPECT_TRUE(s->IsHidden(block));
  EXPECT_FALSE(block->activeSelf());
  Material& m = *block->GetBehaviour<MeshRenderer>()->material();
  // The fade-out ends at alpha 12/255, about 0.047, and the object is switched off there instead
  // of fading to 0.
  EXPECT_NEAR(m.color().a, 12.0f / 255.0f, 1e-4);

  hero->SetPosition({20, 0, 0});  // now 30 away
  Run(3.0f);                      // the next pass
  EXPECT_TRUE(s->IsShown(block));
  EXPECT_TRUE(block->activeSelf());
  Run(1.1f);
  EXPECT_NEAR(m.color().a, 1.0f, 1e-4);
  // Full alpha is not enough: the queue, depth writing and keyword must also leave the transparent
  // setup used for the fade.
  EXPECT_EQ(m.renderQueue(), -1);
  EXPECT_EQ(m.GetInt("_ZWrite"), 1);
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
}

TEST_F(StreamingTest, APartWithoutRendererIsOnlyRecorded) {
  SceneObject* marker = Part("Marker", {90, 0, 0}, false);
  DistrictStreaming* s = Stream();
  Run(4);
  EXPECT_TRUE(s->IsHidden(marker));
  EXPECT_TRUE(marker->activeSelf());
  s->ObjectHide(marker);  // already hidden: nothing happens
  EXPECT_TRUE(s->IsHidden(marker));
}

TEST_F(StreamingTest, APartBetweenTheThresholdsIsShownAndStaysOn) {
  // Farther than disHide and nearer than disShow: each pass hides it and then shows it again at once, so
  // the fade-out must not switch it off after the fade-in began.
  SceneObject* block = Part("Block", {50, 0, 0});
  DistrictStreaming* s = Stream();
  s->disShow = 60;
  // Passes fall near 0, 3 and 6 seconds, which leaves about 1.5 s for the last fade-in to finish.
  Run(7.5f);  // three passes
  EXPECT_TRUE(s->IsShown(block));
  EXPECT_TRUE(block->activeSelf());
  Material& m = *block->GetBehaviour<MeshRenderer>()->material();
  EXPECT_NEAR(m.color().a, 1.0f, 1e-4);
  EXPECT_EQ(m.renderQueue(), -1);
}

TEST_F(StreamingTest, PassesPauseAfterEveryBatchAndKeepTheirCountAcrossPasses) {
  std::vector<SceneObject*> parts;
  // Parts without a renderer are recorded as hidden at once, so the counts follow the batches and
  // not the fades.
  for (int i = 0; i < 30; ++i) parts.push_back(Part("Block", {10, 0, 0}, false));
  DistrictStreaming* s = Stream();
  world.Tick(0.05f);  // start: the first pass handles 11 parts, then pauses
  world.Tick(0.05f);  // the other 19; the count stands at 19 when the pass ends
  hero->SetPosition({200, 0, 0});
  auto hidden = [&] {
    size_t n = 0;
    for (SceneObject* p : parts) n += s->IsHidden(p);
    return n;
  };
  // The next pass, 3 seconds on: 2 parts complete the batch of 21, then 21, then the rest.
  std::vector<size_t> steps;
  // 80 frames make 4 seconds, enough to cover the next pass. Only changes are kept: 19 + 2 fills
  // the batch of 21, then 2 + 21 = 23, and the remaining 7 make 30.
  for (int i = 0; i < 80; ++i) {
    world.Tick(0.05f);
    size_t n = hidden();
    if (n != (steps.empty() ? 0 : steps.back())) steps.push_back(n);
  }
  EXPECT_EQ(steps, (std::vector<size_t>{2, 23, 30}));
}

TEST(MaterialModes, TransparentAndCutoutSettings) {
  Material m;
  MaterialModes::SetMaterialRenderingMode(m, RenderingMode::Transparent);
  EXPECT_EQ(m.GetInt("_SrcBlend"), 1);
  EXPECT_EQ(m.GetInt("_DstBlend"), 10);
  EXPECT_EQ(m.GetInt("_ZWrite"), 0);
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  EXPECT_EQ(m.renderQueue(), 3000);
  // Switching modes must also clear what the previous mode set, here the premultiply keyword.
  MaterialModes::SetMaterialRenderingMode(m, RenderingMode::Cutout);
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  EXPECT_EQ(m.renderQueue(), 2450);
  // A value outside the enum changes nothing, so the queue stays at the cutout setting.
  MaterialModes::SetMaterialRenderingMode(m, static_cast<RenderingMode>(7));
  EXPECT_EQ(m.renderQueue(), 2450);
}

TEST(CrosshairCoordinates, OnlyTargetsInTheCentreAndInFrontCount) {
  World world;
  world.Service<Screen>().SetSize(1280, 720);
  SceneObject* eye = world.CreateObject("Eye");
  eye->SetTag("MainCamera");
  eye->AddBehaviour<Camera>();
  SceneObject* t = world.CreateObject("Target");
  t->SetPosition({0, 0, 10});
  Vec2 centre = CrosshairCoordinates::Reposition(t, {0, 0, 0}, {0.8f, 0.8f}, 100);
  EXPECT_NEAR(centre.x, 0, 1e-3);
  // The target projects to the screen centre, y 360, and the offset is (100 - 720) / 2 = -310,
  // which gives 50.
  EXPECT_NEAR(centre.y, 360 + (100 - 720) / 2.0f, 1e-3);
  t->SetPosition({3, 0, 10});  // off the central fifth
  EXPECT_EQ(CrosshairCoordinates::Reposition(t, {0, 0, 0}, {0.8f, 0.8f}, 100), Vec2(0, 0));
  t->SetPosition({0, 0, -10});  // behind
  EXPECT_EQ(CrosshairCoordinates::Reposition(t, {0, 0, 0}, {0.0f, 0.0f}, 0), Vec2(0, 0));
  EXPECT_EQ(CrosshairCoordinates::Reposition(nullptr, {0, 0, 0}, {0.0f, 0.0f}, 0), Vec2(0, 0));
  // The position refused with 0.8 above is accepted with the default arguments.
  t->SetPosition({3, 0, 10});
  EXPECT_GT(CrosshairCoordinates::Reposition(t).x, 0);
}

TEST(CrosshairCoordinates, ATargetIsSeenThroughItsOwnWorldsCamera) {
  World own;
  own.Service<Screen>().SetSize(1280, 720);
  SceneObject* eye = own.CreateObject("Eye");
  eye->SetTag("MainCamera");
  eye->AddBehaviour<Camera>();
  SceneObject* t = own.CreateObject("Target");
  t->SetPosition({3, 0, 10});
  // Seen through this world's camera, turned by 180 degrees, the target would be behind and the
  // result (0, 0), so a positive x proves that the target's own world was used.
  World later;  // now the current world, its camera turned away from the target
  SceneObject* other = later.CreateObject("OtherEye");
  other->SetTag("MainCamera");
  other->AddBehaviour<Camera>();
  other->SetRotation(QuatFromEuler({0, 180, 0}));
  EXPECT_GT(CrosshairCoordinates::Reposition(t).x, 0);
}

}  // namespace
}  // namespace hc::test
