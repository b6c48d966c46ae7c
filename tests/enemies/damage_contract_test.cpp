/*
 * Pins down what a hit does to an enemy, from the kBeAttack message to the health bar, the reward
 * and the removal of the body. MakeEnemy builds a HealthBarEnemy without a template; the tests
 * then hit it and step time around the 2 s and 5 s limits. Two probe behaviours show which
 * receivers a message reaches with and without an amount.
 */
#include <gtest/gtest.h>

#include "enemies/health_bar_enemy.h"
#include "enemies/game_tags.h"
#include "enemy_fixture.h"

namespace hc::test {
namespace {

// Records what the damage message delivers to receivers of each shape.
class MessageProbe : public Behaviour {
 public:
  int amounts = 0, lastAmount = 0;
  HC_FIELDS(MessageProbe)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int v) { ++amounts; lastAmount = v; }
};

// A no-parameter receiver of the same name, as the ground movement has.
class AlertProbe : public Behaviour {
 public:
  // Counts messages with and without an amount alike, since this BeAttack takes none.
  int alerts = 0;
  HC_FIELDS(AlertProbe)
  HC_OPERATIONS(BeAttack)
  void BeAttack() { ++alerts; }
};

class DamageContractTest : public EnemyTest {
 protected:
  // HP has to be set before OnEnable, which takes it as the full bar: with 10, a hit of 4 leaves
  // the fill at 60. AddEnemy enters the object in gm->enemyList, which the killing hit must empty
  // again.
  HealthBarEnemy* MakeEnemy(int hp) {
    SceneObject* o = world.CreateObject("Soldier");
    o->SetTag(Tags::Enemy);
    auto* e = o->AddBehaviour<HealthBarEnemy>();
    e->HP = hp;
    e->OnEnable();  // the starting hit points are the bar's 100 %
    gm->AddEnemy(o);
    return e;
  }
  // Scale of the whole bar, 0 while hidden; the share of hit points left is the scale of fill()
  // instead.
  float BarScaleX(HealthBarEnemy* e) { return e->hpCube->localScale().x; }
};

TEST_F(DamageContractTest, TheKillingHitEmptiesTheBarAndPaysOnce) {
  HealthBarEnemy* e = MakeEnemy(10);
  ASSERT_TRUE(e->hpCube) << "the bar is cloned from the HPCube template";
  EXPECT_EQ(e->hpCube->parent(), &e->object());
  EXPECT_EQ(BarScaleX(e), 0) << "hidden until hit";

  e->BeAttack(4);
  EXPECT_EQ(e->HP, 6);
  EXPECT_FLOAT_EQ(e->fill()->localScale().x, 60);
  EXPECT_EQ(player().PlayerExp, 0);

  // The handle can be tested after the object is gone, whereas e may no longer be used by then.
  ObjectRef corpse = e->object().handle();
  e->object().SendMessage(kBeAttack, 50);  // overkill
  e->object().SendMessage(kBeAttack, 50);  // a second hit in the same frame
  EXPECT_EQ(e->HP, 0);
  EXPECT_EQ(e->GetHP(), 0) << "target pickers must see the corpse as dead";
  EXPECT_FLOAT_EQ(e->fill()->localScale().x, 0);
  EXPECT_EQ(player().PlayerExp, 1);
  EXPECT_EQ(player().PlayerCrimeValue, 1);
  EXPECT_TRUE(gm->enemyList.empty()) << "melee and wingmen no longer pick the corpse";

  // 4.9 s and then 0.2 s more put the 5 s limit between the two looks at the corpse.
  Run(4.9f);
  EXPECT_TRUE(corpse);
  Run(0.2f);
  EXPECT_FALSE(corpse) << "the common death step removes the object after 5 s";
  EXPECT_EQ(player().PlayerExp, 1);
}

// Timeline: hits at 0 s and 1 s, a look at about 2.95 s, when the first hit's 2 s are long over,
// and one at about 3.25 s, after the second hit's.
TEST_F(DamageContractTest, TheBarStaysUntilTwoSecondsAfterTheLastHit) {
  HealthBarEnemy* e = MakeEnemy(100);
  e->BeAttack(1);
  Run(0.1f);
  float half = BarScaleX(e);
  EXPECT_GT(half, 0);
  EXPECT_LT(half, e->hpCubeSca.x) << "grows in over 0.2 s";
  Run(0.9f);
  EXPECT_FLOAT_EQ(BarScaleX(e), e->hpCubeSca.x);

  e->BeAttack(1);  // visible: no new grow-in
  EXPECT_FLOAT_EQ(BarScaleX(e), e->hpCubeSca.x);
  Run(1.95f);
  EXPECT_FLOAT_EQ(BarScaleX(e), e->hpCubeSca.x) << "1 s after the first hit would have hidden it";
  Run(0.3f);
  EXPECT_EQ(BarScaleX(e), 0) << "hidden 2 s after the second hit plus the shrink";

  e->BeAttack(1);  // hidden again: grows in again, and the fill shows HP against the starting HP
  // Three hits of 1 from 100 leave 97.
  EXPECT_FLOAT_EQ(e->fill()->localScale().x, 97);
  Run(0.25f);
  EXPECT_FLOAT_EQ(BarScaleX(e), e->hpCubeSca.x);
}

TEST_F(DamageContractTest, OnlyAnAmountDealsDamage) {
  SceneObject* o = world.CreateObject("Target");
  auto* probe = o->AddBehaviour<MessageProbe>();
  auto* alert = o->AddBehaviour<AlertProbe>();
  o->SendMessage(kBeAttack, 7);
  EXPECT_EQ(probe->amounts, 1);
  EXPECT_EQ(probe->lastAmount, 7);
  EXPECT_EQ(alert->alerts, 1) << "a receiver without a parameter hears a hit with an amount too";
  o->SendMessage(kBeAttack);
  EXPECT_EQ(probe->amounts, 1) << "a message without an amount deals no damage";
  EXPECT_EQ(alert->alerts, 2);
}

}  // namespace
}  // namespace hc::test
