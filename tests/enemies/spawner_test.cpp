/*
 * Checks where enemies may appear and how mission waves and crime levels send them. The tests
 * build road points, a squad or a spawner by hand and then let time run, because picking a point,
 * filling a wave and sending forces happen step by step as time passes. The spawner gets its
 * places from the picker, which must have collected its road points first. Squad and spawner keep
 * lists of what they sent, and the tests read success from the length and order of those lists.
 */
#include <gtest/gtest.h>

#include "enemies/enemy_squad.h"
#include "enemies/enemy_spawner.h"
#include "enemies/game_tags.h"
#include "enemies/damageable.h"
#include "enemies/spawn_point_choice.h"
#include "enemy_fixture.h"
#include "platform/physics/collider.h"

namespace hc::test {
namespace {

class SpawnerTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // The template store is shared by all tests of the process, so the pair is added just once;
    // both come from the same JSON, so finding one name is enough. They carry a name and a tag but
    // no behaviours, so nothing on them can report their own removal to a list.
    if (!Templates::Shared().Find("SpawnerTestVehicle"))
      Templates::Shared().AddFromJson(
          R"({"objects": [{"name": "SpawnerTestVehicle", "tag": "Enemy"}, {"name": "SpawnerTestHeli", "tag": "Enemy"}]})"_json,

          "spawner_test.json");
    hero = world.CreateObject("Hero");
    gm->Player(hero);
    SceneObject* floor = world.CreateObject("Floor");
    floor->SetLayer(7);
    floor->SetPosition({0, -0.5f, 0});
    floor->AddBehaviour<BoxCollider>()->size = {100, 1, 100};
  }
  // Sets isBeLook directly, so a test decides what counts as in view without needing a camera.
  SceneObject* Point(SceneObject* parent, const char* name, const Vec3& at, bool seen = false) {
    SceneObject* o = world.CreateObject(name, parent);
    o->SetPosition(at);
    o->AddBehaviour<RoadPoint>()->isBeLook = seen;
    return o;
  }
  SceneObject* hero = nullptr;
};

TEST_F(SpawnerTest, SpawnPointsAreTheNearestOnesOutOfView) {
  SceneObject* roads = world.CreateObject("Roads");
  std::vector<Handle<RoadPoint>> points;
  struct P { const char* name; float x; bool seen; };
  for (P p : {P{"far", 40, false}, P{"near-seen", 5, true}, P{"mid", 20, false}, P{"mid-twin", -20, false}})
    points.emplace_back(Point(roads, p.name, {p.x, 0, 0}, p.seen)->GetBehaviour<RoadPoint>());
  // From the origin the distances are 40, 5, 20 and 20. The nearest is in view and drops out,
  // which leaves the two at 20, and "mid" was added before "mid-twin".
  EXPECT_EQ(NearestUnseenPoint(points, {0, 0, 0})->object().name(), "mid") << "ties go to the earlier point";
  for (auto& p : points) p->isBeLook = true;
  EXPECT_EQ(NearestUnseenPoint(points, {0, 0, 0}), nullptr) << "no spawning in view";

  // The crime-level picker keeps its point on that rule (its root's own point excluded).
  roads->AddBehaviour<RoadPoint>();
  for (auto& p : points) p->isBeLook = false;
  // Now the points at 5 and at +20 are in view. Of the remaining "far" at 40 and "mid-twin" at
  // -20, the picker has to take the latter.
  points[1]->isBeLook = points[2]->isBeLook = true;
  auto* picker = world.CreateObject("Picker")->AddBehaviour<RoadPointPicker>();
  picker->bornTraffic = roads->handle();
  picker->CollectRoadPoints();
  EXPECT_EQ(picker->roadList.size(), 4u);
  Run(1.1f);
  ASSERT_TRUE(picker->outPoint);
  EXPECT_EQ(picker->outPoint->name(), "mid-twin");
}

TEST_F(SpawnerTest, AMissionWaveSpawnsOnceAndItsListEmptiesAsMembersGo) {
  SceneObject* o = world.CreateObject("Mession_02Enemy");
  // The squad's object is given the children the wave works with; "Npc" becomes the parent of the
  // spawned members, as checked below.
  world.CreateObject("IsBorn", o);
  world.CreateObject("Npc", o);
  SceneObject* spot = world.CreateObject("Spot", o);
  spot->SetPosition({10, 0, 10});
  auto* group = o->AddBehaviour<EnemySquad>();
  group->isMission = true;
  group->carBornTrans = spot->handle();
  ObjectRef soldier = Templates::Shared().Find("Soldier")->handle();
  ObjectRef car = Templates::Shared().Find("SpawnerTestVehicle")->handle();
  // Each entry holds a kind, its templates and a count. Kinds 1 and 2 have a count of 0 and add
  // nothing, so the wave is 3 soldiers and then 2 vehicles, 5 in all.
  group->bornEnemyConfig = {{0, {soldier}, 3}, {1, {car}, 0}, {2, {car}, 0}, {3, {car}, 2}};
  // At one every 0.2 s, two are out after 0.5 s and the fifth comes at about 1 s, inside the 1.1 s
  // reached below. The mission counts as started only when the wave is complete.
  Run(0.5f);
  EXPECT_EQ(group->enemyList.size(), 2u) << "one every 0.2 s";
  EXPECT_FALSE(gm->isMissionStarted);
  Run(0.6f);
  ASSERT_EQ(group->enemyList.size(), 5u);
  EXPECT_TRUE(gm->isMissionStarted);
  EXPECT_EQ(group->enemyList[3]->name(), "SpawnerTestVehicle(Clone)");
  EXPECT_EQ(group->enemyList[0]->parent(), o->Find("Npc"));

  // Soldiers leave the list when they die; vehicles of the wave when they are removed.
  std::vector<ObjectRef> members = group->enemyList;
  // Goes through the copy, since the squad's own list shrinks with each death and its indices
  // would shift. No time runs before the check: soldiers leave within the message itself.
  for (int i = 0; i < 3; ++i) members[static_cast<size_t>(i)]->SendMessage(kBeAttack, 1000);
  EXPECT_EQ(group->enemyList.size(), 2u);
  world.Destroy(members[3].get());
  world.Destroy(members[4].get());
  // The destroyed vehicles are noticed by the squad only as time runs, unlike the soldiers above.
  Run(0.6f);
  EXPECT_TRUE(group->enemyList.empty()) << "a mission waiting for an empty list completes";
  // At 0.2 s each, 3 s would be enough for a whole second wave.
  Run(3);
  EXPECT_TRUE(group->enemyList.empty()) << "the wave is never refilled";
}

TEST_F(SpawnerTest, AFlyingHeroIsSentHelicoptersButNoGroundVehicles) {
  SceneObject* roads = world.CreateObject("Roads");
  Point(roads, "P", {20, 0, 0});
  SceneObject* o = world.CreateObject("BornEnemySystem");
  auto* picker = o->AddBehaviour<RoadPointPicker>();
  picker->bornTraffic = roads->handle();
  picker->CollectRoadPoints();
  auto* system = o->AddBehaviour<EnemySpawner>();
  system->bornEnemyTrans = Handle<RoadPointPicker>(picker);
  ObjectRef vehicle = Templates::Shared().Find("SpawnerTestVehicle")->handle();
  ObjectRef heli = Templates::Shared().Find("SpawnerTestHeli")->handle();
  // The position in the list selects the kind: the third entry sends 2 armoured cars, the fourth 1
  // helicopter, the fifth 1 tank. The first two have a count of 0.
  CrimeLevelForce level{1, {{"", {}, 0}, {"", {}, 0}, {"", vehicle, 2}, {"", heli, 1}, {"", vehicle, 1}}};
  system->enemysInfo.bornEnemyInfo = {level};
  // Flight is set before the crime level rises, so that no pass can see a wanted hero on the
  // ground and send cars.
  gm->IsFly(true);
  Run(1);
  player().PlayerCrimeLv = 1;
  Run(5);
  EXPECT_TRUE(system->enemysInfo.armoredCarList.empty());
  EXPECT_TRUE(system->enemysInfo.tankList.empty());
  ASSERT_EQ(system->enemysInfo.armoredHelicopterList.size(), 1u);
  // The point lies at y = 0; raised by 1 and with 15 added, that gives 16.
  EXPECT_EQ(system->enemysInfo.armoredHelicopterList[0]->position(), (Vec3{20, 16, 0}))
      << "15 above the raised point (no camera to back away from)";
  gm->IsFly(false);
  // Crime level and forces are unchanged; landing alone has to release the ground vehicles held
  // back so far.
  Run(5.1f);
  EXPECT_EQ(system->enemysInfo.armoredCarList.size(), 2u) << "landed: the next pass sends them";
  EXPECT_EQ(system->enemysInfo.tankList.size(), 1u);
}

}  // namespace
}  // namespace hc::test
