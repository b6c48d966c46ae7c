#include <gtest/gtest.h>

#include "arena_fixture.h"
#include "enemies/born_enemy_group.h"
#include "enemies/sliode_enemy_ctrl.h"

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
  for (const ObjectRef& s : soldiers())
    if (s && Distance(s->position(), hero->position()) <= 15) ++close;
  EXPECT_GE(close, 2) << "most of them stand within firing range";
}

TEST_F(ArenaTest, KillsPayOnceAndTheSpawnerReplacesTheDead) {
  Run(1);
  RaiseCrimeTo(1);
  Run(8);
  ASSERT_EQ(soldiers().size(), 3u);
  int exp = player().PlayerExp, crime = player().PlayerCrimeValue;
  std::vector<ObjectRef> first = soldiers();
  for (const ObjectRef& s : first) {
    s->SendMessage(kBeAttack, 1000);
    s->SendMessage(kBeAttack, 1000);  // a corpse pays nothing more
  }
  EXPECT_TRUE(soldiers().empty()) << "the dead leave the list at once";
  EXPECT_EQ(player().PlayerExp, exp + 3);
  EXPECT_EQ(player().PlayerCrimeValue, crime + 3);
  EXPECT_TRUE(gm->enemyList.empty()) << "nor are they targets any more";
  Run(1.1f);
  for (const ObjectRef& s : first) EXPECT_FALSE(s) << "bodies are gone 1 s after death";

  Run(5.1f);  // the next top-up pass comes at most timeJudgeEnemtCount later
  EXPECT_EQ(soldiers().size(), 3u);
  for (const ObjectRef& s : soldiers())
    EXPECT_TRUE(std::find(first.begin(), first.end(), s) == first.end()) << "fresh soldiers, not the dead";
}

TEST_F(ArenaTest, AHigherCrimeLevelKeepsMoreSoldiersAlive) {
  Run(1);
  RaiseCrimeTo(1);
  Run(8);
  EXPECT_EQ(soldiers().size(), 3u);
  RaiseCrimeTo(3);
  // Clear the crime level (the HUD's clear-crime button) in the middle of the top-up pass.
  for (int i = 0; i < 1000 && soldiers().size() < 5; ++i) world.Tick(0.01f);
  ASSERT_LT(soldiers().size(), 8u);
  EXPECT_EQ(system->LevelIndex(), 2);
  player().PlayerCrimeLv = 0;
  player().PlayerCrimeValue = 0;
  Run(1);
  EXPECT_EQ(soldiers().size(), 8u) << "the pass finishes with the level it started on: level 3 keeps eight";

  for (const ObjectRef& s : std::vector<ObjectRef>(soldiers())) s->SendMessage(kBeAttack, 1000);
  player().PlayerCrimeLv = 0;  // the kills raised it again
  player().PlayerCrimeValue = 0;
  Run(12);
  EXPECT_TRUE(soldiers().empty()) << "at level 0 the next pass spawns nobody";
}

TEST_F(ArenaTest, ASquadWakesNearTheHeroAndClearsWhenItLeaves) {
  auto* group = world.FindByName("EnemyGroup_NE")->GetBehaviour<BornEnemyGroup>();
  Run(12);
  EXPECT_TRUE(group->enemyList.empty()) << "asleep while the hero is 34 away";
  hero->SetPosition(group->object().position() + Vec3{4, 0, 0});
  Run(12);
  EXPECT_EQ(group->enemyList.size(), 1u) << "awake: crime level 0 keeps one";
  SceneObject* member = group->enemyList.front().get();
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->parent(), group->object().Find("Npc"));
  hero->SetPosition({-40, 0, 40});
  Run(10.5f);
  EXPECT_TRUE(group->enemyList.empty()) << "asleep again: its soldiers vanish";
}

}  // namespace
}  // namespace hc::test
