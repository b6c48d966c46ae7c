// The gun hero's automatic attack in the arena: it kills the soldier the crosshair locks, holds fire with
// nothing locked, and chooses the projectile kind and damage of the moment (the super power's included).
#include <gtest/gtest.h>

#include <set>

#include "skill_arena.h"

namespace hc::test {
namespace {

TEST(NormalAttack, GatlingKillsTheLockedSoldier) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SceneObject* soldier = a.Soldier({0, 0, 10});
  ASSERT_TRUE(soldier);
  ASSERT_TRUE(a.s.StepUntil([&] { return a.s.CrosshairTarget() == soldier; }, 2)) << "the overlay never locked it";
  ASSERT_TRUE(a.s.StepUntil([&] { return a.s.Kills() == 1; }, 10)) << "soldier HP left " << a.HP(soldier);
}

TEST(NormalAttack, LaserKillsTheLockedSoldierToo) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  a.skills()->normalSkillType = NormalSkillType::Laser;
  SceneObject* soldier = a.Soldier({0, 0, 10});
  ASSERT_TRUE(a.s.StepUntil([&] { return a.s.Kills() == 1; }, 15)) << "soldier HP left " << a.HP(soldier);
}

TEST(NormalAttack, NoTargetNoShotAndNoSound) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  bool fired = false;
  for (int f = 0; f < 180; ++f) {
    a.s.Frame();
    fired = fired || a.gun()->firing || !a.s.world().FindAllWithTag("Bullects").empty();
  }
  EXPECT_FALSE(fired);
  EXPECT_FALSE(a.skills()->isFiring);
}

TEST(NormalAttack, DrivingTheMechHoldsFire) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  a.s.gm().Isdrive(true);
  a.Soldier({0, 0, 10});
  bool fired = false;
  for (int f = 0; f < 120; ++f) {
    a.s.Frame();
    fired = fired || a.gun()->firing;
  }
  EXPECT_FALSE(fired);
  a.s.gm().Isdrive(false);
  EXPECT_TRUE(a.s.StepUntil([&] { return a.gun()->firing; }, 1.5f));
}

// The kinds and damages the gun is given while it fires: gatling 0 / laser 17 normally, 2 / 19 with
// the super power, and 10 more damage per projectile; the first laser burst already uses the laser kind.
struct KindCase {
  const char* name;
  NormalSkillType attack;
  bool superPower;
  int kind;
  int damage;
};

class NormalAttackKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(NormalAttackKinds, FiresTheKindOfTheMoment) {
  const KindCase& c = GetParam();
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  a.skills()->normalSkillType = c.attack;
  if (c.superPower) a.Press(2);
  a.Soldier({0, 0, 10});
  std::set<int> kinds, damages;
  for (int f = 0; f < 150; ++f) {
    a.s.Frame();
    if (a.gun()->firing) {
      kinds.insert(a.gun()->bombType);
      damages.insert(a.gun()->attackPower);
    }
  }
  EXPECT_EQ(kinds, std::set<int>{c.kind});
  EXPECT_EQ(damages, std::set<int>{c.damage});
}

INSTANTIATE_TEST_SUITE_P(Table, NormalAttackKinds,
                         ::testing::Values(KindCase{"Gatling", NormalSkillType::Gatling, false, 0, 10},
                                           KindCase{"Laser", NormalSkillType::Laser, false, 17, 10},
                                           KindCase{"GatlingPowered", NormalSkillType::Gatling, true, 2, 20},
                                           KindCase{"LaserPowered", NormalSkillType::Laser, true, 19, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hc::test
