/*
 * Puts cloned soldiers in front of a bare hero object on a flat floor and checks how they
 * approach, attack, die and wait out a pause. A test either lets time run, so the soldier acts by
 * itself, or switches its hunting off and calls AttackHero directly at a chosen distance. Results
 * are read from the player's hit points and from the Animator's AttackType. The hero has to be
 * known to the game manager before a soldier is cloned, which SetUp takes care of. The last test
 * needs no soldier: it follows a pooled hit effect past the end of its scene.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/scene_object_pool.h"
#include "enemies/game_tags.h"
#include "enemies/ground_movement.h"
#include "enemies/pooled_hit_effect.h"
#include "enemies/soldier_ctrl.h"
#include "enemy_fixture.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"

namespace hc::test {
namespace {

class SoldierTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    SceneObject* floor = world.CreateObject("Floor");
    floor->SetTag(Tags::Ground);
    floor->SetLayer(7);
    // The box is 1 high, so a centre at -0.5 puts its top at y = 0, the height the soldiers are
    // placed at.
    floor->SetPosition({0, -0.5f, 0});
    floor->AddBehaviour<BoxCollider>()->size = {120, 1, 120};
    hero = world.CreateObject("Hero");
    hero->SetTag(Tags::Player);
    gm->Player(hero);
  }
  // With huntsHero false the soldier is not sent after the hero, so a distance set by a test stays
  // as set.
  SoldierCtrl* Spawn(const Vec3& at, bool huntsHero = true) {
    SceneObject* o = world.Clone(*Templates::Shared().Find("Soldier"), at, Quat{1, 0, 0, 0});
    o->GetBehaviour<GroundMovement>()->isMovePlayer = huntsHero;
    return o->GetBehaviour<SoldierCtrl>();
  }
  int AttackType(SoldierCtrl* s) { return s->object().GetBehaviour<Animator>()->GetInteger("AttackType"); }
  SceneObject* hero = nullptr;
};

TEST_F(SoldierTest, AHuntingSoldierClosesInAndShootsTheHero) {
  SoldierCtrl* s = Spawn({0, 0, 30});
  ASSERT_TRUE(s->attackCtrl) << "the gun is found among the children";
  int hp = player().HP;
  // Two spans split the approach: 3 s are too short to come from 30 away into range, 12 s in all
  // are enough to arrive and hit.
  Run(3);
  EXPECT_EQ(player().HP, hp) << "nobody is shot from 30 away";
  Run(9);
  float d = Distance(s->object().position(), hero->position());
  EXPECT_LE(d, 15) << "it came within range";
  EXPECT_GE(d, 5) << "and stopped short of the hero";
  EXPECT_LT(player().HP, hp) << "the hero was shot";
  EXPECT_NE(AttackType(s), 0);
  ASSERT_EQ(gm->enemyList.size(), 1u) << "registered as a target while alive";
}

TEST_F(SoldierTest, AttacksOnlyWithinItsRangeAndByItsStance) {
  SoldierCtrl* s = Spawn({0, 0, 0}, false);
  Run(0.1f);
  s->attackType = 2;
  struct Case { float distance, speed; int attackType; };
  // The soldier stands at the origin, so distance is the hero's z. The limit of 15 still counts as
  // in range, while 16 gives 0. When moving, the type is 3 whatever attackType holds; when
  // standing, it is attackType itself, here 2. No time passes between cases, so the value has to
  // follow each call even after an earlier one began an attack.
  for (Case c : {Case{16, 1, 0}, Case{15, 1, 3}, Case{15, 0, 2}, Case{5, 2, 3}, Case{0.5f, 0, 2}}) {
    hero->SetPosition({0, 0, c.distance});
    s->AttackHero(c.speed);
    EXPECT_EQ(AttackType(s), c.attackType) << "at " << c.distance << " moving " << c.speed;
  }
}

TEST_F(SoldierTest, DamageIsDrawnFromItsRangeOneAttackAtATime) {
  SoldierCtrl* s = Spawn({0, 0, 0}, false);
  s->attackDamageArea = {1, 3};
  hero->SetPosition({0, 0, 5});
  Run(0.1f);
  std::set<int> seen;
  // Sixty rounds make it practically certain that each of three evenly drawn values turns up.
  for (int i = 0; i < 60; ++i) {
    int hp = player().HP;
    s->AttackHero(0);
    s->AttackHero(0);  // a second tick while the first attack runs starts nothing
    Run(0.35f);
    seen.insert(hp - player().HP);
  }
  // An exact set checks both ends at once: a 0 would mean a round without a hit, and a 4 or more
  // would mean that the second call had dealt damage too.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(SoldierTest, KilledWhileAimingItNeverFires) {
  SoldierCtrl* s = Spawn({0, 0, 0}, false);
  hero->SetPosition({0, 0, 5});
  Run(0.1f);
  auto* system = world.CreateObject("BornEnemySystem")->AddBehaviour<EnemySpawner>();
  // No spawner made this soldier, so its list entry and its link to the spawner are set by hand;
  // without both, leaving the list could not be seen.
  system->enemysInfo.normalEnemyList.push_back(s->object().handle());
  s->SetInfo(system);
  int hp = player().HP;
  s->AttackHero(0);
  ASSERT_TRUE(s->isAttackingHero);
  s->object().SendMessage(kBeAttack, 1000);
  EXPECT_TRUE(system->enemysInfo.normalEnemyList.empty()) << "it leaves its spawner's list the moment it dies";
  EXPECT_EQ(s->object().GetBehaviour<Animator>()->GetInteger("DieType"), 1);
  EXPECT_EQ(player().PlayerExp, 1) << "the kill pays once";
  // Once time runs the soldier is destroyed, so from here on only this handle may be asked about
  // it, not the raw pointer.
  ObjectRef body = s->object().handle();
  // Longer than the 0.35 s in which an attack lands in the damage test, so a shot still pending
  // would show here.
  Run(0.5f);
  EXPECT_EQ(player().HP, hp) << "the aimed shot of a dead soldier is never dealt";
  Run(0.6f);
  EXPECT_FALSE(body) << "removed 1 s after its death";
}

TEST_F(SoldierTest, APausedGameHoldsTheSoldiersFire) {
  SoldierCtrl* s = Spawn({0, 0, 0}, false);
  hero->SetPosition({0, 0, 5});
  Run(0.1f);
  gm->GamePause(true);
  int hp = player().HP;
  s->AttackHero(0);
  Run(0.5f);
  EXPECT_EQ(player().HP, hp);
  gm->GamePause(false);
  s->AttackHero(0);
  Run(0.5f);
  // Exactly one point is lost: had the call made during the pause been kept for later, two shots
  // would land.
  EXPECT_EQ(player().HP, hp - 1);
}

TEST_F(SoldierTest, HitEffectsGoBackToThePoolAcrossASceneChange) {
  SceneObject* effect = ShowPooledHitEffect(PoolGameType::SoldierAtkPlayerEffect, {1, 2, 3});
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(effect->position(), (Vec3{1, 2, 3}));
  // The handle tells a destroyed effect from one that is merely switched off; the end of the test
  // needs the second.
  ObjectRef kept = effect->handle();
  world.DestroySceneObjects();  // the scene's game manager goes; the pool stays
  Run(2.1f);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->activeSelf()) << "handed back although the scene that showed it is gone";
}

}  // namespace
}  // namespace hc::test
