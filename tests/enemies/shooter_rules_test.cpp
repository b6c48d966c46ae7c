// Enemy shooters in the arena with the shipped templates: their own bullets never hurt them, and their
// attacks keep the authored period at any frame rate.
#include <gtest/gtest.h>

#include <memory>

#include "enemies/armored_car_ctrl.h"
#include "enemies/ground_movement.h"
#include "enemies/helicopter_move.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene_object.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

std::unique_ptr<Scenario> Arena(float frameSeconds) {
  auto s = std::make_unique<Scenario>(ScenarioOptions{.scene = "ArenaScene", .isHulk = true, .frameSeconds = frameSeconds});
  if (!s->loaded()) return s;
  s->Frame();
  PlayerConfig& p = s->vars().playerConfig;
  p.defcultHP = p.HP = 1 << 30;  // a hero that outlasts every attack, at crime level 0 (no one else comes)
  return s;
}

TEST(ShooterRules, AnArmouredCarFiringAtTheHeroBesideItKeepsItsHitPoints) {
  auto s = Arena(1.0f / 60);
  ASSERT_TRUE(s->loaded()) << s->error();
  SceneObject* hero = s->Hero();
  ASSERT_TRUE(hero);
  // Its own movement brings it within reach and calls its attacks; the hero stands still.
  SceneObject* car = s->Spawn("ArmoredCar", hero->position() + Vec3(0, 0, 6));
  ASSERT_TRUE(car);
  auto* ctrl = car->GetBehaviour<ArmoredCarCtrl>();
  const int full = ctrl->HP;
  const int heroHP = s->HeroHP();
  s->Step(10);
  EXPECT_LT(s->HeroHP(), heroHP) << "the car fired at the hero";
  EXPECT_EQ(ctrl->HP, full) << "its own bullets hurt it";
}

class HelicopterRate : public ::testing::TestWithParam<int> {};

// 0.2 s between attacks: 50 in 10 s at 30, 60 and 144 frames a second (one frame's slack either way).
TEST_P(HelicopterRate, AttacksEveryAuthoredPeriod) {
  const int fps = GetParam();
  auto s = Arena(1.0f / static_cast<float>(fps));
  ASSERT_TRUE(s->loaded()) << s->error();
  SceneObject* hero = s->Hero();
  ASSERT_TRUE(hero);
  SceneObject* heli = s->Spawn("Helicopter", hero->position() + Vec3(0, 12, 6));
  ASSERT_TRUE(heli);
  auto* air = heli->GetBehaviour<HelicopterMove>();
  ASSERT_NEAR(air->attackFrequencyDefault, 0.2f, 1e-6f);
  const char* kAttack = "发动了攻击";
  ASSERT_TRUE(s->StepUntil([&] { return s->logs().Count(kAttack) > 0; }, 5)) << "it never attacked";
  const size_t first = s->logs().Count(kAttack);
  s->Step(10);
  const size_t attacks = s->logs().Count(kAttack) - first;
  EXPECT_GE(attacks, 49u) << fps << " fps";
  EXPECT_LE(attacks, 51u) << fps << " fps";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, HelicopterRate, ::testing::Values(30, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

}  // namespace
}  // namespace hc::test
