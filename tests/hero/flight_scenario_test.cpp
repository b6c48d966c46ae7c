// The flying hero flown with the HUD's fly button, on a street block with one building, the game's camera and
// its HUD: dragging takes off and climbs or sinks, letting go hovers, a tap lands on the street or on a roof,
// and the camera keeps the hero in view. The view turns with drags on the free screen and a shake comes back
// to rest.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "hero/camera_follow_target.h"
#include "hero/flight_ctrl.h"
#include "hero/player_ctrl.h"
#include "platform/anim/animator.h"
#include "platform/input/key_map.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rig.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

// A street, a building, the game's camera and HUD: the city's parts the flight meets, without the city.
const std::string kBlock = std::string(HEROCITY_TEST_SOURCE_DIR) + "/hero/scenes/FlightBlock.json";

constexpr int kFlyFinger = 3;
constexpr int kLookFinger = 4;

struct CityFlight {
  explicit CityFlight(float frame = 1.0f / 30) : s({.scene = kBlock, .isHulk = false, .frameSeconds = frame}) {
    hero = s.SpawnHero({0, 1.1f, 0});
    s.Step(0.5f);
    board = s.world().FindByName("FlyBord");
    fly = board ? board->GetBehaviour<FlightCtrl>() : nullptr;
    ctrl = hero ? hero->GetBehaviour<PlayerCtrl>() : nullptr;
  }
  // Canvas units to screen pixels on the fly area.
  Vec2 Offset(float up) {
    auto c = RectTransformUtility::GetWorldCorners(*board);
    float ppu = (c[2].x - c[0].x) / board->GetBehaviour<RectTransform>()->rect().width;
    return s.ScreenCentreOf(*board) + Vec2(0, up * ppu);
  }
  void Hold(float up) {
    auto& in = s.world().Service<UIInput>();
    if (!held) in.PointerDown(kFlyFinger, Offset(0));
    held = true;
    in.PointerMove(kFlyFinger, Offset(up));
  }
  void Lift() {
    s.world().Service<UIInput>().PointerUp(kFlyFinger, Offset(0));
    held = false;
  }
  bool Grounded() const { return hero->GetBehaviour<CharacterController>()->isGrounded(); }
  ::testing::AssertionResult InView() {
    Camera* cam = Camera::main(s.world());
    if (!cam) return ::testing::AssertionFailure() << "no main camera";
    Vec3 v = cam->WorldToViewportPoint(hero->position());
    if (v.z > 0 && v.x > 0.1f && v.x < 0.9f && v.y > 0.1f && v.y < 0.9f) return ::testing::AssertionSuccess();
    const Vec3 c = cam->object().position(), h = hero->position();
    return ::testing::AssertionFailure() << "hero at " << h.x << "," << h.y << "," << h.z << " seen at " << v.x << ","
                                         << v.y << "," << v.z << " from " << c.x << "," << c.y << "," << c.z;
  }
  bool Jets() const {
    SceneObject* l = hero->Find(FlightCtrl::kJetLeft);
    SceneObject* r = hero->Find(FlightCtrl::kJetRight);
    return l && r && l->activeSelf() && r->activeSelf();
  }

  Scenario s;
  SceneObject* hero = nullptr;
  SceneObject* board = nullptr;
  FlightCtrl* fly = nullptr;
  PlayerCtrl* ctrl = nullptr;
  bool held = false;
};

TEST(Flight, TakesOffClimbsSinksHoversAndLandsOnTheStreet) {
  CityFlight f(1.0f / 60);  // the floor test looks one frame ahead: fine frames stop the sinking close to 2
  ASSERT_TRUE(f.s.loaded()) << f.s.error();
  ASSERT_TRUE(f.hero && f.fly && f.ctrl);
  ASSERT_TRUE(f.board->activeInHierarchy()) << "the flying build shows its fly area";
  const float street = f.hero->position().y;
  EXPECT_TRUE(f.InView());

  f.Hold(120);  // the button pushed to the top
  f.s.Step(1);
  EXPECT_TRUE(f.s.gm().IsFly());
  EXPECT_TRUE(f.ctrl->isFly);
  EXPECT_FLOAT_EQ(f.fly->overDis, 5);
  EXPECT_TRUE(f.Jets());
  EXPECT_TRUE(f.board->Find("GlidingBtn")->activeSelf());
  const float high = f.hero->position().y;
  EXPECT_GT(high, street + 10) << "climbing";
  EXPECT_TRUE(f.InView()) << "the camera follows the climb";
  CameraRig* rig = f.s.world().FindObjectOfType<CameraRig>();
  ASSERT_TRUE(rig);
  EXPECT_EQ(rig->activeSettings().state, "Fly") << "the flying hero is framed from farther back";

  f.Hold(-120);  // pushed to the bottom: sinking, jets off, the down picture shown
  f.s.Step(0.2f);
  EXPECT_FLOAT_EQ(f.fly->overDis, -5);
  EXPECT_FALSE(f.Jets());
  EXPECT_TRUE(f.board->Find("FlyBtn/FlyBtn (1)")->activeSelf());
  EXPECT_FALSE(f.board->Find("FlyBtn/FlyBtn")->activeSelf());
  f.s.Step(4);
  const float low = f.hero->position().y;
  EXPECT_LT(low, high - 5);
  EXPECT_LE(low, 2.05f);
  EXPECT_GT(low, street + 0.1f) << "sinking stops 2 above the street";
  EXPECT_TRUE(f.InView());

  f.Lift();  // letting go hovers
  f.s.Step(1);
  EXPECT_FLOAT_EQ(f.fly->overDis, 0);
  EXPECT_FALSE(f.fly->isStartDrag);
  EXPECT_TRUE(f.ctrl->isFly);
  EXPECT_NEAR(f.hero->position().y, low, 0.3f);
  EXPECT_EQ(f.board->Find("FlyBtn")->localPosition(), Vec3(0, 0, 0));

  // A tap right after the drag lands the hero: it falls to the street.
  ASSERT_TRUE(f.s.Tap("FlyBord"));
  f.s.Frame();
  EXPECT_TRUE(f.s.logs().ContainsLine("落地"));
  EXPECT_FALSE(f.s.gm().IsFly());
  EXPECT_FALSE(f.ctrl->isFly);
  EXPECT_FALSE(f.Jets());
  EXPECT_FALSE(f.board->Find("GlidingBtn")->activeSelf());
  ASSERT_TRUE(f.s.StepUntil([&] { return f.Grounded(); }, 3));
  EXPECT_NEAR(f.hero->position().y, street, 0.3f);
  EXPECT_TRUE(f.InView());
}

// The release of a long drag is no landing tap (the hero hovers), but a tap that follows it at once is.
TEST(Flight, ALandingTapRightAfterALongDragIsNotLost) {
  CityFlight f;
  ASSERT_TRUE(f.fly);
  f.Hold(120);
  f.s.Step(0.5f);
  f.Lift();
  f.s.Frame();
  EXPECT_TRUE(f.ctrl->isFly) << "the drag's own release hovers";
  EXPECT_FALSE(f.s.logs().ContainsLine("落地"));
  ASSERT_TRUE(f.s.Tap("FlyBord"));
  f.s.Frame();
  EXPECT_TRUE(f.s.logs().ContainsLine("落地"));
  EXPECT_FALSE(f.ctrl->isFly);
}

TEST(Flight, AQuickTapOnTheGroundChangesNothing) {
  CityFlight f;
  ASSERT_TRUE(f.fly);
  ASSERT_TRUE(f.s.Tap("FlyBord"));
  f.s.Step(0.2f);
  EXPECT_FALSE(f.s.gm().IsFly());
  EXPECT_FALSE(f.ctrl->isFly);
  EXPECT_FALSE(f.Jets());
  EXPECT_FALSE(f.board->Find("GlidingBtn")->activeSelf());
}

TEST(Flight, GlidesWithTheGlideButtonAndTheKnobStaysCentred) {
  CityFlight f;
  ASSERT_TRUE(f.fly);
  f.Hold(120);
  f.s.Step(0.5f);
  ASSERT_TRUE(f.s.Tap("GlidingBtn"));
  f.s.Frame();
  EXPECT_TRUE(f.fly->isGliding);
  EXPECT_TRUE(f.ctrl->isGloding);
  const Vec3 before = f.hero->position();
  f.Hold(60);
  f.s.Step(1);
  EXPECT_EQ(f.board->Find("FlyBtn")->localPosition(), Vec3(0, 0, 0));
  EXPECT_GT(Distance(f.hero->position(), before), 5) << "gliding carries the hero along the view";
  EXPECT_TRUE(f.InView());
  f.Lift();
  ASSERT_TRUE(f.s.Tap("FlyBord"));
  f.s.Frame();
  EXPECT_FALSE(f.fly->isGliding) << "landing ends the glide";
}

TEST(Flight, LandsOnARoof) {
  CityFlight f;
  ASSERT_TRUE(f.fly);
  // The nearest building to the hero's spot, and its roof.
  SceneObject* building = nullptr;
  for (SceneObject* b : f.s.world().FindAllWithTag("Building"))
    if (!building || Distance(b->position(), f.hero->position()) < Distance(building->position(), f.hero->position()))
      building = b;
  ASSERT_TRUE(building);
  const float roof = building->position().y + building->lossyScale().y / 2;
  f.Hold(120);
  ASSERT_TRUE(f.s.StepUntil([&] { return f.hero->position().y > roof + 6; }, 5));
  f.Lift();
  f.s.Frame();
  // Flown across to above the roof's middle.
  f.hero->SetPosition({building->position().x, f.hero->position().y, building->position().z});
  f.s.Frame();
  ASSERT_TRUE(f.s.Tap("FlyBord"));
  ASSERT_TRUE(f.s.StepUntil([&] { return f.Grounded(); }, 4));
  EXPECT_NEAR(f.hero->position().y, roof + 1.1f, 0.4f) << "standing on the roof";
  f.s.Step(0.5f);
  EXPECT_TRUE(f.InView());
}

TEST(CameraRig, ADragTurnsTheViewAndTinyDragsDoNot) {
  CityFlight f;
  auto* target = f.s.world().FindObjectOfType<CameraFollowTarget>();
  ASSERT_TRUE(target);
  SceneObject* area = f.s.world().FindByName("CameraRotate");
  ASSERT_TRUE(area);
  Camera* cam = Camera::main(f.s.world());
  const Vec3 forward = cam->object().forward();
  auto& in = f.s.world().Service<UIInput>();
  Vec2 at = f.s.ScreenCentreOf(*area) + Vec2(0, 200);
  in.PointerDown(kLookFinger, at);
  f.s.Frame();
  // One pixel at a time: 0.1 of turn input each, inside the dead zone.
  for (int i = 0; i < 5; ++i) {
    at.x += 1;
    in.PointerMove(kLookFinger, at);
    f.s.Frame();
  }
  EXPECT_FLOAT_EQ(target->rotateY, 0);
  for (int i = 0; i < 4; ++i) {
    at.x += 20;
    in.PointerMove(kLookFinger, at);
    f.s.Frame();
  }
  in.PointerUp(kLookFinger, at);
  EXPECT_NEAR(target->rotateY, 4 * 2 * 4.5f, 0.01f);
  f.s.Step(1);
  const Vec3 turned = cam->object().forward();
  EXPECT_GT(glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(Vec3(forward.x, 0, forward.z)),
                                                       glm::normalize(Vec3(turned.x, 0, turned.z))),
                                              -1.0f, 1.0f))),
            25) << "the camera turned with the view";
  EXPECT_TRUE(f.InView()) << "and still frames the hero";
}

TEST(CameraRig, AShakeReturnsToRest) {
  CityFlight f;
  Camera* cam = Camera::main(f.s.world());
  ASSERT_TRUE(cam);
  SceneObject& camera = cam->object();
  const Vec3 rest = camera.localPosition();
  ASSERT_TRUE(camera.SendMessage("ShakeCamera"));
  f.s.Step(0.1f);
  EXPECT_GT(glm::length(cam->drawnOffset), 1e-3f) << "the picture shakes";
  EXPECT_LT(Distance(camera.localPosition(), rest), 1e-4f) << "the camera the game aims with stays put";
  f.s.Step(1);
  EXPECT_LT(glm::length(cam->drawnOffset), 1e-4f) << "and is back on it";
  Animator* anim = camera.GetBehaviour<Animator>();
  ASSERT_TRUE(anim);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Rest"));
}

// A hero without its camera-role node is still followed; one error says what is missing.
TEST(CameraRig, AHeroWithoutItsCameraRoleNodeIsFollowedWithOneError) {
  Scenario s({.scene = kBlock, .isHulk = true, .frameSeconds = 1.0f / 30});
  SceneObject* hero = s.SpawnHero({0, 1.1f, 0});
  ASSERT_TRUE(hero);
  s.world().DestroyImmediate(hero->Find(CameraFollowTarget::kCameraRole));
  s.Step(0.5f);
  EXPECT_EQ(s.logs().CountContaining("no camera-role node"), 1u);
  auto* target = s.world().FindObjectOfType<CameraFollowTarget>();
  ASSERT_TRUE(target);
  EXPECT_LT(Distance(target->object().position(), hero->position() + target->disPlayer), 1e-3f);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// The hero the scene brings in at its spot is steered by the HUD's movement stick.
TEST(CityHero, TheHudsStickSteersTheHeroTheSceneBringsIn) {
  Scenario s({.scene = "GameScene", .isHulk = true, .frameSeconds = 1.0f / 30});
  ASSERT_TRUE(s.loaded()) << s.error();
  s.Step(0.5f);
  SceneObject* hero = s.Hero();
  ASSERT_TRUE(hero);
  auto* ctrl = hero->GetBehaviour<PlayerCtrl>();
  ASSERT_TRUE(ctrl->joystick);
  EXPECT_EQ(ctrl->joystick->object().name(), PlayerCtrl::kMoveStick);
  const Vec3 start = hero->position();
  s.HoldStick({0, 1});
  s.Step(1);
  s.ReleaseStick();
  EXPECT_GT(Distance(hero->position(), start), 5);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// The keyboard flies the hero through the same fly area: space held climbs, let go hovers, shift held
// sinks, a tap of x lands.
TEST(KeyboardFlight, SpaceClimbsShiftSinksAndXLands) {
  CityFlight f;
  ASSERT_NE(f.fly, nullptr);
  KeyMap keys;
  HeldControls held;
  const float start = f.hero->position().y;
  ASSERT_TRUE(held.Press(f.s.world(), "space", keys.Target("space")));
  f.s.Step(1.5f);
  const float up = f.hero->position().y;
  EXPECT_GT(up, start + 2) << "space held never climbed";
  EXPECT_TRUE(f.s.gm().IsFly());
  held.Release(f.s.world(), "space");
  f.s.Step(1);
  const float hover = f.hero->position().y;
  f.s.Step(1);
  EXPECT_NEAR(f.hero->position().y, hover, 0.5f) << "let go, the hero hovers";
  ASSERT_TRUE(held.Press(f.s.world(), "left shift", keys.Target("left shift")));
  f.s.Step(0.8f);
  EXPECT_LT(f.hero->position().y, hover - 0.5f) << "shift held never sank";
  held.Release(f.s.world(), "left shift");
  f.s.Step(0.5f);
  ASSERT_TRUE(held.Press(f.s.world(), "x", keys.Target("x")));
  f.s.Frame();
  held.Release(f.s.world(), "x");
  f.s.Step(4);
  EXPECT_FALSE(f.s.gm().IsFly());
  EXPECT_TRUE(f.Grounded());
}

}  // namespace
}  // namespace hc::test
