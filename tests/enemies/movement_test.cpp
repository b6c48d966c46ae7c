/*
 * Checks how a soldier moves along a route of three waypoints, how a hit turns it on the hero, and
 * how death stops it. The fixture lays a floor, puts the hero far off and clones soldiers from the
 * shared templates with hunting switched off, so that by default they just patrol. The route tests
 * tick the world in small steps and compare the waypoint indices seen; the others send kBeAttack
 * and watch speed, distance and the target list.
 */
#include <gtest/gtest.h>

#include <set>

#include "enemies/game_tags.h"
#include "enemies/ground_movement.h"
#include "enemies/soldier_ctrl.h"
#include "enemy_fixture.h"
#include "platform/physics/collider.h"

namespace hc::test {
namespace {

class MovementTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    SceneObject* floor = world.CreateObject("Floor");
    floor->SetLayer(7);
    floor->SetPosition({0, -0.5f, 0});
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the waypoints and the
    // soldiers are placed.
    floor->AddBehaviour<BoxCollider>()->size = {80, 1, 80};
    hero = world.CreateObject("Hero");
    // Still on the floor, which ends at z = -40, but 35 away from the route, so the hero does not
    // disturb a patrol.
    hero->SetPosition({0, 0, -35});
    gm->Player(hero);
    route = world.CreateObject("Route");
    for (int i = 0; i < 3; ++i) world.CreateObject("Way", route)->SetPosition({i * 6.0f, 0, 0});
  }
  GroundMovement* Patroller(bool ordered) {
    SceneObject* o = world.Clone(*Templates::Shared().Find("Soldier"), {0, 0, 0}, Quat{1, 0, 0, 0});
    auto* move = o->GetBehaviour<GroundMovement>();
    move->isActiveTracking = false;
    move->isMoveOrder = ordered;
    move->SetMoveDirGroup(route);
    return move;
  }
  // The waypoints walked to, in order, over `seconds`.
  std::vector<int> Walk(GroundMovement* move, float seconds) {
    std::vector<int> seen;
    for (float t = 0; t < seconds; t += 0.1f) {
      world.Tick(0.1f);
      // An index is stored only when it changes, so the same waypoint picked twice running appears
      // once.
      if (seen.empty() || seen.back() != move->_intNextMoveIndex) seen.push_back(move->_intNextMoveIndex);
    }
    return seen;
  }
  SceneObject* hero = nullptr;
  SceneObject* route = nullptr;
};

TEST_F(MovementTest, AnOrderedRouteVisitsItsWaypointsInTurn) {
  std::vector<int> seen = Walk(Patroller(true), 30);
  ASSERT_GE(seen.size(), 6u) << "it walks";
  std::vector<int> expected;
  // For example, entry 4 must be 4 % 3 = 1, the second visit to waypoint 1.
  for (size_t i = 0; i < seen.size(); ++i) expected.push_back(i == 0 ? 0 : static_cast<int>(i % 3));
  EXPECT_EQ(seen, expected) << "0 before the start, then 1, 2, 0, 1, ...";
}

TEST_F(MovementTest, AnUnorderedRouteMayPickAnyWaypoint) {
  std::vector<int> seen = Walk(Patroller(false), 60);
  std::set<int> distinct(seen.begin(), seen.end());
  EXPECT_EQ(distinct, (std::set<int>{0, 1, 2}));
}

TEST_F(MovementTest, AHitPatrollerRunsAndHuntsTheHero) {
  GroundMovement* move = Patroller(true);
  move->activeTrackingDis = 100;
  move->activeTrackingDur = 30;
  Run(2);
  EXPECT_EQ(move->moveSpeedCoefficient, 1);
  // The hero moves to 20 from the route's start, well inside the tracking distance of 100. The hit
  // must start the hunt even though Patroller switched active tracking off.
  hero->SetPosition({0, 0, 20});
  move->object().SendMessage(kBeAttack, 1);
  Run(0.45f);
  EXPECT_EQ(move->moveSpeedCoefficient, 2) << "running after the hit";
  EXPECT_TRUE(move->_isBeAttack);
  Run(8);
  EXPECT_LT(Distance(move->object().position(), hero->position()), 10) << "it hunted the hero down";
}

TEST_F(MovementTest, ADeadEnemyStandsAndLeavesTheTargets) {
  GroundMovement* move = Patroller(true);
  Run(1);
  ASSERT_EQ(gm->enemyList.size(), 1u);
  move->object().SendMessage(kBeAttack, 1000);
  // No tick runs between the blow and this check: the soldier has to leave the list while the
  // message is being handled.
  EXPECT_TRUE(gm->enemyList.empty());
  Vec3 at = move->object().position();
  Run(0.9f);
  EXPECT_LT(Distance(move->object().position(), at), 0.6f) << "it stops where it fell";
}

}  // namespace
}  // namespace hc::test
