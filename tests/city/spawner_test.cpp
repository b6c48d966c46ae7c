/*
 * Checks how the city is filled: cars on lanes, walkers on footpaths, crowds in areas, and the
 * switch that turns groups off far from the hero. Lanes and footpaths share one idea: a route of
 * waypoints is scanned for a hidden one just before the part in view, and a newcomer is placed
 * there if the limit allows. Most tests call SpawnOnce directly for a single attempt, while those
 * about timing let the spawner's own loop run in frames of 0.1 s. Seen and hidden waypoints are
 * set by hand, so no camera is needed.
 */
#include <gtest/gtest.h>

#include "city/population_root.h"
#include "city/crowd_area.h"
#include "city/proximity_switch.h"
#include "city/lane_route.h"
#include "city/traffic_car.h"
#include "city/lane_car_spawner.h"
#include "city/footpath_spawner.h"
#include "enemies/road_point.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/pedestrian_crowd.h"
#include "platform/physics/collider.h"
#include "platform/world.h"

namespace hc::test {
namespace {

// A route of waypoints along x, each with a road-point marker whose view flag the test sets.
SceneObject* Route(World& w, SceneObject* owner, const std::string& seen) {
  // Each letter of the string is a waypoint, V for seen and anything else for hidden, 10 apart.
  // Child order is the waypoint index, which the expected results rely on. The name matters,
  // because a lane looks for its route under "_01".
  SceneObject* route = w.CreateObject("_01", owner);
  for (size_t k = 0; k < seen.size(); ++k) {
    SceneObject* p = w.CreateObject("Point (" + std::to_string(k) + ")", route);
    p->SetPosition({float(k) * 10, 0, 0});
    p->AddBehaviour<RoadPoint>()->isBeLook = seen[k] == 'V';
  }
  return route;
}

// The scan goes forward from start. In HVHHV it stops at the first V and gives 0, though a later
// pair is hidden too; in VVHHV the seen ones at the front are skipped and 3 is found. All seen or
// all hidden gives -1, as there is no edge of the view to spawn behind. From start 3, HHVHHV gives
// 4. With below false the limit is reached and the answer is -1 whatever the route.
TEST(SpawnPoint, IsTheLastHiddenWaypointBeforeTheFirstSeenOne) {
  struct Case { const char* seen; size_t start; bool below; int expected; };
  const Case cases[] = {
      {"VVVV", 0, true, -1},   {"HHHH", 0, true, -1}, {"HHV", 0, true, 1},   {"HVHHV", 0, true, 0},   {"VVHHV", 0, true,
      3},
      {"VHV", 0, true, 1},     {"HHV", 0, false, -1}, {"HHVHHV", 3, true, 4}, {"HVHHHV", 2, true, 4},
  };
  for (const Case& c : cases) {
    World w;
    SceneObject* lane = w.CreateObject("Lane");
    EXPECT_EQ(FindSpawnPoint(*Route(w, lane, c.seen), c.start, c.below), c.expected)
        << c.seen << " from " << c.start << (c.below ? "" : " at the limit");
  }
}

class LaneTest : public ::testing::Test {
 protected:
  // The route HHVV puts the spawn point at waypoint 1. Spawned cars go under the child "Car",
  // which is separate from the lane's Car list of templates.
  void SetUp() override {
    tmpl = templates.CreateObject("Car");
    tmpl->AddBehaviour<OLDTRAFFIC::TrafficCar>();
    laneObj = world.CreateObject("TrafficSystem_Car (0)");
    lane = laneObj->AddBehaviour<LaneCarSpawner>();
    lane->Car = {tmpl->handle()};
    route = Route(world, laneObj, "HHVV");
    cars = world.CreateObject("Car", laneObj);
  }
  // The template lives in a world of its own, so it never counts among the lane's cars. Declared
  // before the other world, it is destroyed after it and outlives the lane that refers to it.
  World templates{WorldOptions{1, true}};
  World world;
  SceneObject* tmpl = nullptr;
  SceneObject* laneObj = nullptr;
  LaneCarSpawner* lane = nullptr;
  SceneObject* route = nullptr;
  SceneObject* cars = nullptr;
};

TEST_F(LaneTest, SpawnsAtTheHiddenWaypointBeforeTheViewAndKeepsThreeCars) {
  SceneObject* first = lane->SpawnOnce();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), cars);
  EXPECT_EQ(first->position(), route->GetChild(1)->position());
  auto* drive = first->GetBehaviour<OLDTRAFFIC::TrafficCar>();
  // The car is told its waypoint and its route at spawn, so that it drives on from there and not
  // from the start of the lane.
  EXPECT_EQ(drive->moveIndex, 1);
  EXPECT_EQ(drive->move.get(), route);
  lane->SpawnOnce();
  lane->SpawnOnce();
  EXPECT_EQ(lane->SpawnOnce(), nullptr);  // a fourth waits
  EXPECT_EQ(cars->childCount(), 3u);
  // The limit counts the cars that exist now. Destroying one at once frees its place for the very
  // next attempt.
  world.DestroyImmediate(first);
  EXPECT_NE(lane->SpawnOnce(), nullptr);
}

// One second of frames gives the first car. The lane is then off for 6 s, and a total of exactly
// two afterwards shows both that nothing spawned meanwhile and that the loop started again.
TEST_F(LaneTest, ALaneSwitchedOffAndOnSpawnsAgain) {
  for (int i = 0; i < 10; ++i) world.Tick(0.1f);  // the first round
  EXPECT_EQ(cars->childCount(), 1u);
  laneObj->SetActive(false);
  for (int i = 0; i < 60; ++i) world.Tick(0.1f);
  laneObj->SetActive(true);
  for (int i = 0; i < 10; ++i) world.Tick(0.1f);
  EXPECT_EQ(cars->childCount(), 2u) << "the lane's loop did not come back with the lane";
}

TEST(LaneContent, ALaneWithFewerThanTwoWaypointsSaysWhichAndSpawnsNothing) {
  for (const char* seen : {"", "H"}) {
    World w;
    w.SetActiveSceneName("GameScene");
    SceneObject* o = w.CreateObject("Traffic_Car");
    SceneObject* laneObj = w.CreateObject("TrafficSystem_Car (7)", o);
    // An empty string leaves out the route object altogether, while "H" gives a route with a
    // single waypoint. Both must lead to the same error, which names the scene and the lane's path
    // so that the faulty lane can be found.
    if (*seen) Route(w, laneObj, seen);
    w.CreateObject("Car", laneObj);
    LogCapture log;
    laneObj->AddBehaviour<LaneCarSpawner>();
    w.Tick(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameScene: lane \"Traffic_Car/TrafficSystem_Car (7)\" needs a child \"_01\""))
        << "with " << std::string(seen).size() << " waypoints";
  }
}

TEST(Footpath, ScansFromTheStartAndFromTheMiddleOnAlternateRounds) {
  World w;
  SceneObject* o = w.CreateObject("TrafficSystem_NPC (0)");
  Route(w, o, "HHHHHHHHHH");
  w.CreateObject("Npc", o);
  auto* path = o->AddBehaviour<FootpathSpawner>();
  // While isS is true the scan starts at waypoint 0, otherwise at half the route, here 10 / 2 = 5.
  // With every waypoint hidden no spawn point exists, so the rounds flip the flag without needing
  // a template.
  path->isS = true;
  EXPECT_EQ(path->ScanStart(), 0u);
  // Each round flips the half; rounds come every 3 to 5 s.
  w.Tick(0.1f);
  EXPECT_FALSE(path->isS);
  EXPECT_EQ(path->ScanStart(), 5u);
  // Five seconds hold exactly one more round: it comes after 3 s at the earliest and 5 s at the
  // latest, and the one after it cannot come before 6 s. A longer wait could flip the flag back.
  for (int i = 0; i < 50; ++i) w.Tick(0.1f);
  EXPECT_TRUE(path->isS);
  EXPECT_EQ(path->ScanStart(), 0u);
}

TEST(Footpath, KeepsAtMostCountWalkersAndForgetsThoseThatLeave) {
  World templates{WorldOptions{1, true}};
  SceneObject* tmpl = templates.CreateObject("Walker");
  World w;
  SceneObject* o = w.CreateObject("TrafficSystem_NPC (0)");
  // Both halves have a spawn point, waypoint 1 from the start and 4 from the middle, so a null
  // result below can only mean that the limit is reached.
  Route(w, o, "HHVHHV");
  SceneObject* npc = w.CreateObject("Npc", o);
  auto* path = o->AddBehaviour<FootpathSpawner>();
  path->npc = {tmpl->handle()};
  path->count = 2;
  path->isS = true;
  SceneObject* a = path->SpawnOnce();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), npc);
  EXPECT_NE(path->SpawnOnce(), nullptr);
  EXPECT_EQ(path->SpawnOnce(), nullptr);
  // Leave takes the walker off enemyList without destroying it, and that is enough to free a
  // place: the limit goes by the list, not by the children of "Npc".
  path->Leave(*a);
  EXPECT_NE(path->SpawnOnce(), nullptr);
  EXPECT_EQ(path->enemyList.size(), 2u);
}

class CrowdTest : public ::testing::Test {
 protected:
  // The ground box is 1 thick and centred at -0.5, so its top lies at height 0, and it reaches 30
  // to each side of the middle. The area is switched off while it is put together, so that it
  // fills only when a test switches it on, after its places are set.
  void SetUp() override {
    world.SetActiveSceneName("GameScene");
    SceneObject* ground = world.CreateObject("Ground");
    ground->SetLayer(7);
    ground->SetPosition({0, -0.5f, 0});
    ground->AddBehaviour<BoxCollider>()->size = {60, 1, 60};
    area = world.CreateObject("BornNpc (3)");
    area->SetActive(false);
    world.CreateObject("NPC Factory", area)->AddBehaviour<PedestrianCrowd>();
    npcs = world.CreateObject("NPCs", area);
    crowd = area->AddBehaviour<CrowdArea>();
    crowd->initPos = {{5, 0, 5}, {-5, 0, 5}};
  }
  World world;
  SceneObject* area = nullptr;
  SceneObject* npcs = nullptr;
  CrowdArea* crowd = nullptr;
};

// Switching the area on places 8 people at once, before any frame. The later refill brings only 3,
// and only when nobody is left; a thinned crowd is not topped up.
TEST_F(CrowdTest, FillsUpTaggedAndRefillsThreeOnlyOnceAllAreGone) {
  area->SetActive(true);
  ASSERT_EQ(npcs->childCount(), 8u);
  for (SceneObject* p : npcs->children()) {
    EXPECT_TRUE(p->CompareTag("Enemy"));
    EXPECT_TRUE(p->position() == Vec3(5, 0, 5) || p->position() == Vec3(-5, 0, 5)) << p->position().x;
  }
  for (int i = 0; i < 110; ++i) world.Tick(0.1f);  // 11 s: the first check finds a crowd
  EXPECT_EQ(npcs->childCount(), 8u);
  // A copy of the list is walked, because destroying a person takes it out of the parent's
  // children.
  std::vector<SceneObject*> all = npcs->children();
  for (SceneObject* p : all) world.DestroyImmediate(p);
  for (int i = 0; i < 51; ++i) world.Tick(0.1f);  // the next 5 s check
  EXPECT_EQ(npcs->childCount(), 3u);
}

TEST_F(CrowdTest, APositionOffTheMeshIsReportedWithItsAreaAndNotUsed) {
  crowd->initPos.push_back({500, 0, 500});
  LogCapture log;
  area->SetActive(true);
  world.Tick(0.1f);  // the mesh is built, the area checks its places
  ASSERT_TRUE(NavMesh::Of(world).built());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GameScene: crowd area \"BornNpc (3)\": initPos[2] (500, 0, 500) is off the navigation mesh"));
  EXPECT_EQ(crowd->initPos.size(), 2u);
  // The first filling comes before the mesh exists, so people may already stand at the bad place.
  // They are cleared away, and whoever appears after the restart has to come from the shortened
  // list.
  std::vector<SceneObject*> all = npcs->children();
  for (SceneObject* p : all) world.DestroyImmediate(p);
  area->SetActive(false);
  area->SetActive(true);
  for (SceneObject* p : npcs->children()) EXPECT_LT(p->position().x, 100);
}

TEST(DistanceSwitch, SwitchesEachChildByItsDistanceToTheHero) {
  World w;
  SceneObject* hero = w.CreateObject("Hero");
  SceneObject* group = w.CreateObject("Traffic_Car");
  SceneObject* near = w.CreateObject("Near", group);
  near->SetPosition({50, 0, 0});
  SceneObject* far = w.CreateObject("Far", group);
  far->SetPosition({300, 0, 0});
  auto* sw = group->AddBehaviour<ProximitySwitch>();
  sw->distance = 100;
  sw->play = hero->handle();
  for (int i = 0; i < 49; ++i) w.Tick(0.1f);
  EXPECT_TRUE(far->activeSelf()) << "nothing changes in the first 5 s";
  for (int i = 0; i < 3; ++i) w.Tick(0.1f);
  EXPECT_TRUE(near->activeSelf());
  EXPECT_FALSE(far->activeSelf());
  // From 280 the near child is 230 away and the far one 20, so both change sides. This also shows
  // that children already switched off are still measured and can come back.
  hero->SetPosition({280, 0, 0});
  for (int i = 0; i < 55; ++i) w.Tick(0.1f);
  EXPECT_FALSE(near->activeSelf());
  EXPECT_TRUE(far->activeSelf());
}

}  // namespace
}  // namespace hc::test
