#include <gtest/gtest.h>

#include "arena_fixture.h"
#include "enemies/enemy_squad.h"
#include "enemies/damageable.h"
#include "enemies/soldier_ctrl.h"

namespace hc::test {
namespace {

TEST_F(ArenaTest, CrimeLevelOneSendsSoldiersThatReachAndShootTheHero) {
  Run(6);
  EXPECT_TRUE(soldiers().empty()) << "crime level 0 spawns nobody";
  int hp = player().HP;

  RaiseCrimeTo(1);
  Run(1.9f);
  EXPECT_TRUE(soldiers().empty()) << "not within 2 s of the level rising";
  Run(2.2f);
  EXPECT_FALSE(soldiers().empty()) << "but within 4 s";
  Run(2);
  EXPECT_EQ(soldiers().size(), 3u) << "level 1 keeps three soldiers";

  Run(20);
  EXPECT_LT(player().HP, hp) << "they came for the hero and shot it";
  int close = 0;
  for (const ObjectRef& e : soldiers())
    if (e && Distance(e->position(), hero->position()) <= 15) ++close;
  EXPECT_GE(close, 2) << "most of them stand within firing range";
}

TEST_F(ArenaTest, KillsPayOnceAndTheSpawnerReplacesTheDead) {
  Run(1);
  RaiseCrimeTo(1);
  Run(8);
  ASSERT_EQ(soldiers().size(), 3u);
  int exp = player().PlayerExp, crime = player().PlayerCrimeValue;
  std::vector<ObjectRef> first = soldiers();
  for (const ObjectRef& e : first) {
    e->SendMessage(kBeAttack, 1000);
    e->SendMessage(kBeAttack, 1000);  // a corpse pays nothing more
  }
  EXPECT_TRUE(soldiers().empty()) << "the dead leave the list at once";
  EXPECT_EQ(player().PlayerExp, exp + 3);
  EXPECT_EQ(player().PlayerCrimeValue, crime + 3);
  EXPECT_TRUE(gm().enemyList.empty()) << "nor are they targets any more";
  Run(1.1f);
  for (const ObjectRef& e : first) EXPECT_FALSE(e) << "bodies are gone 1 s after death";

  Run(5.1f);  // the next top-up pass comes at most timeJudgeEnemyCount later
  EXPECT_EQ(soldiers().size(), 3u);
  for (const ObjectRef& e : soldiers())
    EXPECT_TRUE(std::find(first.begin(), first.end(), e) == first.end()) << "fresh soldiers, not the dead";
}

TEST_F(ArenaTest, AHigherCrimeLevelKeepsMoreSoldiersAlive) {
  Run(1);
  RaiseCrimeTo(1);
  Run(8);
  EXPECT_EQ(soldiers().size(), 3u);
  RaiseCrimeTo(3);
  // Clear the crime level (the HUD's clear-crime button) in the middle of the top-up pass.
  for (int i = 0; i < 1000 && soldiers().size() < 5; ++i) world().Tick(0.01f);
  ASSERT_LT(soldiers().size(), 8u);
  EXPECT_EQ(system->LevelIndex(), 2);
  player().PlayerCrimeLv = 0;
  player().PlayerCrimeValue = 0;
  Run(1);
  EXPECT_EQ(soldiers().size(), 8u) << "the pass finishes with the level it started on: level 3 keeps eight";

  for (const ObjectRef& e : std::vector<ObjectRef>(soldiers())) e->SendMessage(kBeAttack, 1000);
  player().PlayerCrimeLv = 0;  // the kills raised it again
  player().PlayerCrimeValue = 0;
  Run(12);
  EXPECT_TRUE(soldiers().empty()) << "at level 0 the next pass spawns nobody";
}

TEST_F(ArenaTest, ASquadWakesWhenTheHeroWalksUpAndClearsWhenItLeaves) {
  auto* group = world().FindByName("EnemyGroup_NE")->GetBehaviour<EnemySquad>();
  auto distance = [&] { return Distance(hero->position(), group->object().position()); };
  Run(12);
  EXPECT_TRUE(group->enemyList.empty()) << "asleep while the hero is 34 away";

  // Up the street and round the corner to the squad's crossing.
  s->HoldStick({0, 1});
  ASSERT_TRUE(s->StepUntil([&] { return hero->position().z > 23; }, 3));
  s->HoldStick({1, 0});
  ASSERT_TRUE(s->StepUntil([&] { return distance() < 6; }, 3));
  s->ReleaseStick();
  Run(12);
  EXPECT_TRUE(group->enemyList.empty()) << "its spawn points are all in view: nobody pops in before the camera";
  // The view turns down the street behind the hero: the squad's points are out of sight.
  world().FindByName("Main Camera")->SetEulerAngles({30, 180, 0});
  Run(12);
  ASSERT_EQ(group->enemyList.size(), 1u) << "awake: crime level 0 keeps one";
  SceneObject* member = group->enemyList.front().get();
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->parent(), group->object().Find("Npc"));
  ObjectRef memberRef = member->handle();

  // Back along the street and down the one the camera now looks along (the stick steers relative to it).
  s->HoldStick({1, 0});
  ASSERT_TRUE(s->StepUntil([&] { return hero->position().x < 1; }, 3));
  s->HoldStick({0, 1});
  ASSERT_TRUE(s->StepUntil([&] { return distance() > 45; }, 4));
  s->ReleaseStick();
  Run(10.5f);
  EXPECT_TRUE(group->enemyList.empty()) << "asleep again: its soldiers vanish";
  EXPECT_FALSE(memberRef) << "and are removed from the scene";
}

}  // namespace
}  // namespace hc::test
