// The enemy mech as the player meets it: long gun bursts, then two homing missiles; nothing more once the
// mech is dead or the hero has gone.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/mech_missile.h"
#include "enemies/mech_ctrl.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

const std::string kYard = std::string(HEROCITY_TEST_SOURCE_DIR) + "/enemies/scenes/MechYard.json";

class EnemyMech : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.loaded()) << s.error();
    hero = s.SpawnHero({0, 1.1f, 0});
    ASSERT_TRUE(hero);
    s.Step(0.2f);
  }
  MechCtrl* SpawnMech(const Vec3& at) {
    SceneObject* o = s.Spawn("EnemyMech", at);
    return o ? o->GetBehaviour<MechCtrl>() : nullptr;
  }
  std::vector<MechMissile*> Missiles() { return s.world().FindObjectsOfType<MechMissile>(); }
  bool Listed(MechCtrl* m) {
    auto& l = s.gm().enemyList;
    return std::find(l.begin(), l.end(), m->object().handle()) != l.end();
  }

  Scenario s{{.scene = kYard, .isHulk = false}};
  SceneObject* hero = nullptr;
};

TEST_F(EnemyMech, BurstsThenHomingMissilesThatStopWhenTheHeroIsGone) {
  MechCtrl* mech = SpawnMech({-10, 0, 0});
  ASSERT_TRUE(mech);
  const int full = s.HeroHP();
  s.Step(1.0f);
  EXPECT_TRUE(mech->canAttack);
  EXPECT_TRUE(Listed(mech)) << "a live enemy mech is a target";
  EXPECT_LT(s.HeroHP(), full) << "the bursts reach the hero";
  // After the 30 bursts (9 s) and a second's pause the two missiles leave their launch points.
  ASSERT_TRUE(s.StepUntil([&] {
    auto m = Missiles();
    return m.size() == 2 && std::all_of(m.begin(), m.end(), [&](MechMissile* b) { return b->homingTarget.get() == hero; });
  }, 12)) << "no missiles were aimed at the hero";
  EXPECT_LE(s.HeroHP(), full - MechCtrl::kBursts * MechCtrl::kBurstDamage) << "150 from one series of bursts";
  EXPECT_TRUE(s.logs().ContainsLine("侦测到目标:"));
  MechMissile* missile = Missiles().front();
  for (MechMissile* b : Missiles()) EXPECT_FALSE(b->isPlayer);
  const float start = Distance(missile->object().position(), hero->position());
  float closest = start;
  ObjectRef ref = missile->object().handle();
  s.StepUntil([&] {
    if (ref) closest = std::min(closest, Distance(ref->position(), hero->position()));
    return !ref || closest < MechMissile::kDropTargetWithin;
  }, 3);
  EXPECT_LT(closest, start - 3) << "the missile closes in on the hero";

  // The hero goes: the missiles still in the air fly on without a target and the mech stops.
  s.Step(0.5f);
  s.world().Destroy(hero);
  s.Frame();
  s.Frame();
  for (MechMissile* b : Missiles()) EXPECT_FALSE(b->homingTarget) << "homing stops with the hero gone";
  EXPECT_FALSE(mech->canAttack);
  EXPECT_FALSE(mech->isShootTrue);
  const int hp = s.HeroHP();
  s.Step(12);
  EXPECT_EQ(s.HeroHP(), hp) << "nothing hurts a hero who is gone";
  EXPECT_TRUE(Missiles().empty()) << "missiles are removed 5 s after launch";
}

TEST_F(EnemyMech, AKilledMechStopsItsBurstsAndMissilesAndLeavesTheTargets) {
  MechCtrl* mech = SpawnMech({-10, 0, 0});
  ASSERT_TRUE(mech);
  s.Step(1.0f);
  ASSERT_TRUE(mech->isShootTrue) << "a series of bursts is running";
  mech->object().SendMessage("BeAttack", 999);
  EXPECT_EQ(mech->HP, 1);
  SceneObject* effects = mech->object().Find("Expore");
  ASSERT_TRUE(effects);
  EXPECT_TRUE(effects->GetChild(0)->activeSelf()) << "smoke at 70 % or less";
  EXPECT_TRUE(effects->GetChild(1)->activeSelf()) << "fire at 40 % or less";
  EXPECT_FALSE(effects->GetChild(2)->activeSelf()) << "no explosion while it stands";
  mech->object().SendMessage("BeAttack", 5);
  EXPECT_EQ(mech->HP, 0);
  EXPECT_EQ(mech->GetHP(), 0);
  EXPECT_TRUE(mech->object().GetBehaviour<Animator>()->GetBool("Die"));
  EXPECT_TRUE(effects->GetChild(2)->activeSelf()) << "the explosion at 0";
  EXPECT_FALSE(mech->isShootTrue);
  EXPECT_FALSE(Listed(mech)) << "a dead mech is no target";
  mech->object().SendMessage("BeAttack", 5);
  EXPECT_EQ(mech->HP, 0) << "no further damage";
  // Bullets already in the air land within a moment; after that the dead mech hurts nobody.
  s.Step(0.5f);
  const int hp = s.HeroHP();
  s.Step(14);
  EXPECT_EQ(s.HeroHP(), hp) << "a dead mech neither bursts nor launches";
  EXPECT_TRUE(Missiles().empty());
  EXPECT_FALSE(mech->object().pendingDestroy()) << "the wreck stays where it fell";
}

TEST_F(EnemyMech, AHeroOutOfRangeBehindAWallOrInAPauseIsNotShot) {
  MechCtrl* mech = SpawnMech({-10, 0, 0});
  ASSERT_TRUE(mech);
  s.Step(0.5f);
  ASSERT_TRUE(mech->isShootTrue);
  // The hero walks off beyond 15: the series stops at once.
  hero->SetPosition({12, 1.1f, 0});
  s.Step(0.6f);
  EXPECT_FALSE(mech->canAttack);
  EXPECT_FALSE(mech->isShootTrue);
  int hp = s.HeroHP();
  s.Step(12);
  EXPECT_EQ(s.HeroHP(), hp) << "no burst or missile follows a hero out of range";

  // Back in range, but with a wall between them: the bursts do not pass through it.
  SceneObject* wall = s.world().CreateObject("Wall");
  wall->SetPosition({-5, 3, 0});
  wall->AddBehaviour<BoxCollider>()->size = {1, 6, 10};
  hero->SetPosition({0, 1.1f, 0});
  hp = s.HeroHP();
  s.Step(5);
  EXPECT_TRUE(mech->isShootTrue) << "it still fires at the hero in range";
  EXPECT_EQ(s.HeroHP(), hp) << "the wall takes the bursts";

  // In the open again while the game is paused for a cut-in: the gun holds its fire.
  s.world().Destroy(wall);
  s.gm().GamePause(true);
  s.Step(2);
  EXPECT_EQ(s.HeroHP(), hp) << "no burst lands while the game is paused";
  s.gm().GamePause(false);
  s.Step(1);
  EXPECT_LT(s.HeroHP(), hp) << "the bursts land again";
}

// An enemy missile hurts the hero by striking it, never by bursting on something else.
TEST_F(EnemyMech, AMissileHurtsTheHeroOnlyByStrikingIt) {
  SceneObject* wall = s.world().CreateObject("Wall");
  wall->SetPosition({30, 3, 30});
  wall->AddBehaviour<BoxCollider>()->size = {1, 6, 10};
  struct Case {
    const char* what;
    Vec3 from;
    Vec3 toward;
    int damage;
  };
  for (Case c : {Case{"a wall far away", {26, 2, 30}, {30, 2, 30}, 0}, Case{"the hero", {0, 1.5f, -2.5f}, {0, 1.5f, 0}, 50}}) {
    const int hp = s.HeroHP();
    SceneObject* m = s.Spawn("MechMissile", c.from);
    ASSERT_TRUE(m);
    m->LookAt(c.toward);
    m->GetBehaviour<MechMissile>()->isPlayer = false;
    m->GetBehaviour<BoxCollider>()->SetEnabled(true);
    ObjectRef ref = m->handle();
    ASSERT_TRUE(s.StepUntil([&] { return !ref; }, 3)) << c.what << ": the missile did not end";
    EXPECT_EQ(hp - s.HeroHP(), c.damage) << c.what;
  }
}

}  // namespace
}  // namespace hc::test
