/*
 * Exercises the navigation mesh and the agents and pedestrians that walk on it, in worlds built
 * from box colliders or from scene JSON. Ground boxes give walkable surface and other boxes cut
 * holes in it; the first tick with an agent present, a scene load or a direct Build call makes the
 * mesh. Tests therefore place the geometry first, tick or load, and set destinations after that.
 * Later tests repeat walks with one seed and at several frame rates, and check that a baked mesh
 * file is used when it fits the scene and replaced by a build when it does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/content.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/pedestrian_crowd.h"
#include "platform/physics/collider.h"
#include "platform/world.h"

namespace hc::test {
namespace {

// Layer whose colliders count as walkable unless a navArea field says otherwise. The scene JSON
// below writes this 7 out as a literal, so the two must change together.
constexpr int kGround = 7;

class NavTest : public ::testing::Test {
 protected:
  // Held by pointer so that a test can swap in a fresh world; SceneObject pointers from the old
  // one are dead after that.
  std::unique_ptr<World> world = std::make_unique<World>();

  SceneObject* Box(const std::string& name, Vec3 pos, Vec3 size, int layer) {
    SceneObject* o = world->CreateObject(name);
    o->SetPosition(pos);
    o->SetLayer(layer);
    o->AddBehaviour<BoxCollider>()->size = size;
    return o;
  }
  // A 40 × 40 square of ground with a wall across its middle (z = 0, from x = -10 to 10) and a
  // building in one corner.
  void City() {
    // Positions are box centres: a centre at -0.5 with height 1 puts the street surface at y = 0.
    // The building covers x and z from 10 to 18 and its roof is at y = 10, numbers the sampling
    // tests rely on.
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, kGround);
    Box("Wall", {0, 1.5f, 0}, {20, 3, 1}, 0);
    Box("Building", {14, 5, 14}, {8, 10, 8}, 0);
  }
  NavMeshAgent* Agent(const std::string& name, Vec3 pos) {
    SceneObject* o = world->CreateObject(name);
    o->SetPosition(pos);
    return o->AddBehaviour<NavMeshAgent>();
  }
  void Run(float seconds) {
    for (int i = 0, n = int(seconds / 0.02f); i < n; ++i) world->Tick(0.02f);
  }
  NavMesh& nav() { return NavMesh::Of(*world); }
};

TEST_F(NavTest, AgentWalksAroundAWallToItsDestination) {
  City();
  NavMeshAgent* a = Agent("Soldier", {0, 0, -5});
  a->speed = 5;
  world->Tick(0.02f);  // the first frame with an agent builds the mesh
  ASSERT_TRUE(nav().built());
  ASSERT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->SetDestination({0, 0, 5}));
  float widest = 0;
  // At most 500 ticks, or 10 s. The way round the wall is about 23 units, some 5 s at speed 5, so
  // the limit only stops a walk that does not arrive.
  for (int i = 0; i < 500 && (a->hasPath() || a->pathPending()); ++i) {
    world->Tick(0.02f);
    widest = std::max(widest, std::fabs(a->object().position().x));
  }
  Vec3 p = a->object().position();
  EXPECT_NEAR(p.x, 0, 0.2f);
  EXPECT_NEAR(p.z, 5, 0.2f);
  EXPECT_NEAR(p.y, 0, 0.3f);
  EXPECT_GT(widest, 10);  // it went round the end of the wall
  EXPECT_LT(a->remainingDistance(), 0.2f);
  EXPECT_FALSE(a->hasPath());
}

TEST_F(NavTest, BuildingsAreCutOutOfTheMesh) {
  City();
  ASSERT_TRUE(nav().Build());
  EXPECT_GT(nav().polygonCount(), 0u);
  // Inside the building's footprint there is no mesh, outside it there is.
  EXPECT_FALSE(nav().SamplePosition({14, 0, 14}, 1).has_value());
  EXPECT_FALSE(nav().SamplePosition({14, 10, 14}, 1).has_value());  // nor on its roof
  EXPECT_TRUE(nav().SamplePosition({5, 0, 14}, 1).has_value());
  bool complete = false;
  auto path = nav().FindPath({0, 0, -5}, {0, 0, 5}, &complete);
  EXPECT_TRUE(complete);
  // A straight path would have two points, its start and its end; a third is a corner.
  EXPECT_GE(path.size(), 3u);  // bent round the wall
}

struct OffMeshCase {
  const char* name;
  Vec3 at;
  bool onMesh;
};

TEST_F(NavTest, OffMeshAgentsKnowIt) {
  City();
  const OffMeshCase cases[] = {
      {"on the street", {5, 0, -5}, true},
      {"far outside the city", {100, 0, 100}, false},
      {"on a roof", {14, 10, 14}, false},
      {"high above the street", {5, 20, -5}, false},
  };
  std::vector<NavMeshAgent*> agents;
  // All agents exist before the first tick, so each is placed against the same fresh mesh.
  for (const OffMeshCase& c : cases) agents.push_back(Agent(c.name, c.at));
  world->Tick(0.02f);
  for (size_t i = 0; i < agents.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(agents[i]->isOnNavMesh(), cases[i].onMesh);
    EXPECT_EQ(agents[i]->SetDestination({-5, 0, -5}), cases[i].onMesh);
    EXPECT_EQ(agents[i]->hasPath(), cases[i].onMesh);
  }
  // Warping onto the mesh fixes it; moving it off by code loses it.
  EXPECT_TRUE(agents[1]->Warp({-3, 0, -8}));
  EXPECT_TRUE(agents[1]->isOnNavMesh());
  // SetPosition moves the object without telling the agent, unlike Warp; the next tick has to
  // notice.
  agents[1]->object().SetPosition({200, 0, 0});
  world->Tick(0.02f);
  EXPECT_FALSE(agents[1]->isOnNavMesh());
}

TEST_F(NavTest, DisabledAgentStandsAndBaseOffsetLiftsTheObject) {
  City();
  NavMeshAgent* tank = Agent("Tank", {-5, 0, -10});
  tank->baseOffset = 0.06f;
  world->Tick(0.02f);
  EXPECT_NEAR(tank->object().position().y, 0.06f, 0.15f);
  tank->SetDestination({-5, 0, -15});
  Run(0.2f);
  tank->SetEnabled(false);
  Vec3 at = tank->object().position();
  Run(1);
  EXPECT_EQ(tank->object().position(), at);
  EXPECT_FALSE(tank->isOnNavMesh());
}

TEST_F(NavTest, CrowdPedestrianKeepsWalking) {
  City();
  SceneObject* area = world->CreateObject("BornNpc");
  SceneObject* factory = world->CreateObject("NPC Factory", area);
  // A sibling of the factory with this name receives the pedestrians, as the parent check shows.
  SceneObject* npcs = world->CreateObject("NPCs", area);
  factory->SetPosition({-10, 0, -10});
  auto* crowd = factory->AddBehaviour<PedestrianCrowd>();
  crowd->walkRadius = 12;
  crowd->walkSpeed = 3;
  SceneObject* p = crowd->Create();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->parent(), npcs);
  EXPECT_TRUE(p->activeInHierarchy());
  ASSERT_NE(p->GetBehaviour<CapsuleCollider>(), nullptr);
  auto* walker = p->GetBehaviour<PedestrianWalker>();
  ASSERT_NE(walker, nullptr);
  float travelled = 0;
  Vec3 last = p->position();
  for (int i = 0; i < 1500; ++i) {  // 30 s
    world->Tick(0.02f);
    // Adds up the movement of each tick, since a walker that comes back to its start would show no
    // net distance. At walkSpeed 3 the most to expect in 30 s is about 90 units.
    travelled += glm::length(p->position() - last);
    last = p->position();
  }
  EXPECT_GE(walker->legsStarted(), 3);
  EXPECT_GT(travelled, 20);
  // Still walking near the end.
  Vec3 before = p->position();
  int legs = walker->legsStarted();
  Run(10);
  // Either sign is enough: the walker may have returned close to where it was, but then it has
  // begun another leg.
  EXPECT_TRUE(glm::length(p->position() - before) > 1 || walker->legsStarted() > legs);
  // Switching the walker off stops the walking once the current leg is done.
  walker->SetEnabled(false);
  // Disabling does not cut the current leg short, so 15 s, or 45 units at walkSpeed 3, are allowed
  // for it to end before the stillness is measured.
  Run(15);
  before = p->position();
  Run(2);
  EXPECT_LT(glm::length(p->position() - before), 0.05f);
}

TEST_F(NavTest, SameSeedSameWalk) {
  auto walk = [&](uint64_t seed) {
    // Each walk gets its own world with the given seed, and this assignment destroys the previous
    // one. That is why the walk hands back positions and not objects.
    world = std::make_unique<World>(WorldOptions{seed});
    City();
    SceneObject* f = world->CreateObject("Factory");
    f->SetPosition({-10, 0, -10});
    std::vector<SceneObject*> people;
    for (int i = 0; i < 3; ++i) people.push_back(f->AddBehaviour<PedestrianCrowd>()->Create());
    Run(8);
    std::vector<Vec3> at;
    for (SceneObject* p : people) at.push_back(p->position());
    return at;
  };
  auto a = walk(5);
  auto b = walk(5);
  EXPECT_EQ(a, b);
}

TEST_F(NavTest, MovingTheFactoryLeavesItsPedestriansWhereTheyAre) {
  City();
  SceneObject* f = world->CreateObject("Factory");
  f->SetPosition({-10, 0, -10});
  SceneObject* p = f->AddBehaviour<PedestrianCrowd>()->Create();
  EXPECT_FALSE(p->IsChildOf(f));
  Vec3 before = p->position();
  // The pedestrian lives outside the factory's hierarchy; a child would have been carried 20 units
  // along x and z.
  f->SetPosition({10, 0, 10});
  EXPECT_EQ(p->position(), before);
}

TEST_F(NavTest, ContentMarksWalkableGeometryAndAuthorsAgents) {
  // Plaza names no layer and is walkable through navArea alone, while Kiosk lies on layer 7 and is
  // still an obstacle, so navArea outranks the layer.
  Json file = Json::parse(R"({"objects": [
      {"name": "Plaza", "behaviours": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20], "navArea": "Walkable"}}],
       "position": [0, -0.5, 0]},
      {"name": "Kiosk", "layer": 7, "position": [0, 1, 0],
       "behaviours": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "navArea": "Obstacle"}}]},
      {"name": "Walker", "position": [5, 0, 5],
       "behaviours": [{"type": "NavMeshAgent", "fields": {"speed": 2, "radius": 0.4, "baseOffset": 0.5}}]}]})");
  BuildObjects(file, "plaza.json", *world);
  world->Tick(0.02f);
  EXPECT_TRUE(nav().built());
  // The kiosk covers -1 to 1 on x and z, so a search of 0.5 around its centre stays within the
  // hole.
  EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 0.5f).has_value());
  auto* a = world->FindByName("Walker")->GetBehaviour<NavMeshAgent>();
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_FLOAT_EQ(a->speed, 2);
  EXPECT_NEAR(a->object().position().y, 0.5f, 0.15f);
  std::vector<DebugLine> lines;
  nav().AppendDebugLines(lines);
  EXPECT_GT(lines.size(), 4u);
}

TEST_F(NavTest, NothingWalkableBuildsNothing) {
  Box("Building", {0, 5, 0}, {8, 10, 8}, 0);
  NavMeshAgent* a = Agent("Lost", {0, 0, 0});
  world->Tick(0.02f);
  EXPECT_FALSE(nav().built());
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({1, 0, 1}));
  // With no path there is no distance to report, and infinity keeps the agent from looking as if
  // it had arrived.
  EXPECT_EQ(a->remainingDistance(), kInfinity);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// Two agents walk round the wall and past each other; where they are after 2 s of game time must not
// depend on the frame rate the game ran at.
TEST(NavFrameRateTest, AgentsWalkTheSameAt30And60And120Fps) {
  auto play = [](int fps) {
    World world;
    auto box = [&](Vec3 pos, Vec3 size, int layer) {
      SceneObject* o = world.CreateObject("Box");
      o->SetPosition(pos);
      o->SetLayer(layer);
      o->AddBehaviour<BoxCollider>()->size = size;
    };
    box({0, -0.5f, 0}, {40, 1, 40}, kGround);
    box({0, 1.5f, 0}, {20, 3, 1}, 0);
    std::vector<NavMeshAgent*> agents;
    for (Vec3 p : {Vec3(0, 0, -5), Vec3(3, 0, 5)}) {
      SceneObject* o = world.CreateObject("Walker");
      o->SetPosition(p);
      agents.push_back(o->AddBehaviour<NavMeshAgent>());
      agents.back()->speed = 4;
    }
    // The same 0.02 s step at every rate builds the mesh before the destinations are set, so just
    // the walk itself differs.
    world.Tick(0.02f);
    EXPECT_TRUE(agents[0]->SetDestination({0, 0, 6}));
    EXPECT_TRUE(agents[1]->SetDestination({0, 0, -6}));
    // This is 2 s of game time at each rate: 60 ticks at 30 fps, 120 at 60 and 240 at 120.
    for (int i = 0; i < 2 * fps; ++i) world.Tick(1.0f / float(fps));
    return std::vector<Vec3>{agents[0]->object().position(), agents[1]->object().position()};
  };
  std::vector<Vec3> at60 = play(60);
  EXPECT_GT(glm::length(at60[0] - Vec3(0, 0, -5)), 3);  // they did walk
  for (int fps : {30, 120}) {
    SCOPED_TRACE(fps);
    std::vector<Vec3> other = play(fps);
    for (size_t i = 0; i < at60.size(); ++i) EXPECT_LT(glm::length(other[i] - at60[i]), 1e-4f);
  }
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// A scene's mesh is made while the scene loads: its agents stand on it before its first frame, and the
// first frame builds nothing.
TEST(NavSceneLoadTest, TheMeshIsBuiltWhileTheSceneLoads) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "nav-scene-load";
  std::filesystem::create_directories(dir / "scenes");
  // Each temporary stream closes at the end of its statement, so the files are complete before a
  // scene is loaded.
  std::ofstream(dir / "scenes.json") << R"({"scenes": ["Street", "Empty"]})";
  std::ofstream(dir / "scenes/Street.json") << R"({"objects": [
      {"name": "Road", "layer": 7, "position": [0, -0.5, 0],
       "behaviours": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
      {"name": "Walker", "position": [5, 0, 5], "behaviours": [{"type": "NavMeshAgent"}]}]})";
  std::ofstream(dir / "scenes/Empty.json") << R"({"objects": [{"name": "Nothing"}]})";
  // The content root is shared beyond this test, so the old one is kept and put back at the end.
  std::string saved = ContentRoot();
  SetContentRoot(dir.string());
  {
    // The inner block destroys the world before the content root changes back and the directory
    // goes.
    World world;
    auto& scenes = world.Service<SceneManager>();
    auto op = scenes.LoadSceneAsync("Street");
    std::vector<float> progress;
    while (!op->isDone && !op->failed) {
      world.Tick(0.02f);
      progress.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    NavMesh& nav = NavMesh::Of(world);
    EXPECT_TRUE(nav.built());
    auto* walker = world.FindByName("Walker")->GetBehaviour<NavMeshAgent>();
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_TRUE(walker->SetDestination({-5, 0, -5}));
    // A scene without walkable ground leaves no mesh behind.
    ASSERT_TRUE(scenes.LoadScene("Empty"));
    EXPECT_FALSE(nav.built());
  }
  SetContentRoot(saved);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// A scene's generator may bake its mesh beside it: the loader reads the tiles when they were baked from the
// scene as it is, and builds (saying so) when they were not; loading the same scene again keeps its mesh.
TEST(NavSceneLoadTest, BakedTilesAreReadWhenTheyFitTheScene) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "nav-baked-load";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes.json") << R"({"scenes": ["Street", "Empty"]})";
  // Gives the scene text with the wall at the given x, so two values make two scenes that differ
  // in one collider's place.
  auto street = [](float wall) {
    return R"({"objects": [
      {"name": "Road", "layer": 7, "position": [0, -0.5, 0],
       "behaviours": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
      {"name": "Wall", "position": [)" + std::to_string(wall) + R"(, 1.5, 0],
       "behaviours": [{"type": "BoxCollider", "fields": {"size": [1, 3, 20]}}]},
      {"name": "Walker", "position": [5, 0, 5], "behaviours": [{"type": "NavMeshAgent"}]}]})";
  };
  std::ofstream(dir / "scenes/Street.json") << street(0);
  std::ofstream(dir / "scenes/Empty.json") << R"({"objects": [{"name": "Nothing"}]})";
  std::string saved = ContentRoot();
  SetContentRoot(dir.string());
  std::string navFile = BakedNavMeshFile((dir / "scenes/Street.json").string());
  EXPECT_EQ(std::filesystem::path(navFile).filename(), "Street.navmesh");
  // Builds the same objects in a separate world and returns the mesh bytes that belong in the file
  // beside the scene.
  auto bake = [&](const std::string& text) {
    World staging(WorldOptions{1, true});
    BuildObjects(Json::parse(text), "Street.json", staging);
    return BakeNavMesh(staging);
  };
  std::string baked = bake(street(0));
  ASSERT_FALSE(baked.empty());
  std::ofstream(navFile, std::ios::binary) << baked;
  {
    World world;
    auto& scenes = world.Service<SceneManager>();
    NavMesh& nav = NavMesh::Of(world);
    LogCapture log;
    ASSERT_TRUE(scenes.LoadScene("Street"));
    EXPECT_TRUE(nav.baked());
    EXPECT_TRUE(nav.BakedBytes() == baked);
    EXPECT_TRUE(world.FindByName("Walker")->GetBehaviour<NavMeshAgent>()->isOnNavMesh());
    // The same as a build of the loaded scene.
    ASSERT_TRUE(nav.Build());
    // Building by hand clears the baked mark, yet the bytes match, so a baked mesh and a built one
    // are interchangeable.
    EXPECT_FALSE(nav.baked());
    EXPECT_TRUE(nav.BakedBytes() == baked);
    // Loaded again: the mesh it has is kept, and the agents stand on it.
    ASSERT_TRUE(scenes.LoadScene("Street"));
    EXPECT_TRUE(nav.BakedBytes() == baked);
    auto* walker = world.FindByName("Walker")->GetBehaviour<NavMeshAgent>();
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_TRUE(walker->SetDestination({-5, 0, -5}));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "navmesh"));
    ASSERT_TRUE(scenes.LoadScene("Empty"));
    EXPECT_FALSE(nav.built());
  }
  struct Stale {
    const char* what;
    std::string file;
    const char* said;
  };
  std::ofstream(dir / "scenes/Street.json", std::ios::trunc) << street(4);
  // The mesh for the scene as it is now: two of the rows below are damaged copies of it, and each
  // load must end up with exactly these bytes.
  std::string moved = bake(street(4));
  const Stale stale[] = {
      {"the wall moved since the bake", baked, "other geometry"},
      {"cut short", moved.substr(0, moved.size() - 100), "cut short"},
      {"one byte too many", moved + "x", "left over"},
      {"not a mesh", std::string(200, 'x'), "not a navigation mesh"},
      {"empty", "", "too short"},
  };
  for (const Stale& c : stale) {
    SCOPED_TRACE(c.what);
    std::ofstream(navFile, std::ios::binary | std::ios::trunc) << c.file;
    // A new world for each row, so no mesh kept from the row before can stand in for the build.
    World world;
    LogCapture log;
    ASSERT_TRUE(world.Service<SceneManager>().LoadScene("Street"));
    NavMesh& nav = NavMesh::Of(world);
    EXPECT_TRUE(nav.built());
    EXPECT_FALSE(nav.baked());
    EXPECT_TRUE(nav.BakedBytes() == moved);  // built from the scene as it is
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Street.navmesh")) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.said)) << c.what;
  }
  SetContentRoot(saved);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hc::test
