/*
 * Compares the checked-in city scene, car templates and navigation mesh byte for byte with fresh
 * generator output, then probes the scene as loaded into a World. The fixture's tests share one
 * World, loaded once and held in static members: the setup notes the mesh that came with the
 * scene, then builds a new one over it, so the walkability checks run on the built mesh. The last
 * test works on small generated cities instead, makes one edit at a time and expects a
 * ContentError whose message leads to the mistake.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "city_bake.h"
#include "city_generator.h"
#include "platform/content.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene_manager.h"
#include "platform/world.h"

namespace hc {
namespace {

// Binary mode keeps the bytes as they are on disk, which the exact comparisons need. A file that
// can't be opened gives an empty string, so a missing file shows up as a mismatch.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The checked-in files are the generator's output: run build/tools/citygen/citygen after changing it.
TEST(CityGenerator, RegeneratingGivesTheCheckedInFiles) {
  // EXPECT_TRUE over == keeps a failure from printing two whole scene files.
  EXPECT_TRUE(citygen::Dump(citygen::GenerateCity()) == ReadFile(std::string(HEROCITY_CONTENT_DIR) + "/scenes/GameScene.json"))
      << "content/scenes/GameScene.json is not the generator's output";
  EXPECT_TRUE(citygen::Dump(citygen::GenerateCarTemplates()) ==
              ReadFile(std::string(HEROCITY_CONTENT_DIR) + "/templates/TrafficCars.json"))
      << "content/templates/TrafficCars.json is not the generator's output";
}

// The navigation mesh baked beside the scene is the one the generator bakes from it: run
// build/tools/citygen/citygen after changing the generator, the mesh builder or the templates.
TEST(CityGenerator, TheBakedNavigationMeshIsTheGeneratorsOutput) {
  std::string scene = std::string(HEROCITY_CONTENT_DIR) + "/scenes/GameScene.json";
  Templates::Shared().EnsureLoaded();
  std::string baked = citygen::BakeNavMesh(ReadFile(scene), scene);
  // ReadFile gives an empty string for a missing file, so an empty bake would compare equal to it;
  // this rules that out first.
  ASSERT_FALSE(baked.empty());
  EXPECT_TRUE(baked == ReadFile(BakedNavMeshFile(scene))) << "content/scenes/GameScene.navmesh is not the generator's output";
}

TEST(CityGenerator, TheSettingsAloneDecideTheCity) {
  citygen::CitySettings a;
  a.blocks = 4;
  citygen::CitySettings b = a;
  // b was copied after blocks was set, so the seed is the only difference between the two cities.
  b.seed = a.seed + 1;
  EXPECT_EQ(citygen::Dump(citygen::GenerateCity(a)), citygen::Dump(citygen::GenerateCity(a)));
  EXPECT_NE(citygen::Dump(citygen::GenerateCity(a)), citygen::Dump(citygen::GenerateCity(b)));
}

// The real scene, loaded once for the checks below.
class GameSceneContent : public ::testing::Test {
 protected:
  // Order matters here: the baked flag and the bytes must be taken before Build(), which replaces
  // the mesh that came with the scene.
  static void SetUpTestSuite() {
    world_ = new World(WorldOptions{3});
    Templates::Shared().EnsureLoaded();
    ASSERT_TRUE(world_->Service<SceneManager>().LoadScene("GameScene"));
    bakedAtLoad_ = NavMesh::Of(*world_).baked();
    loadedMesh_ = NavMesh::Of(*world_).BakedBytes();
    ASSERT_TRUE(NavMesh::Of(*world_).Build());
  }
  static void TearDownTestSuite() {
    delete world_;
    world_ = nullptr;
  }
  static SceneObject* Root(std::string_view name) {
    for (SceneObject* r : world_->roots())
      if (r->name() == name) return r;
    return nullptr;
  }
  // An object reached by `path` from any object of the scene ("Race_1/MessionStart"), inactive ones too.
  static bool FindAnywhere(std::string_view path) {
    // Depth-first walk with an explicit stack, begun from the roots, so the first path segment may
    // match at any depth.
    std::vector<SceneObject*> todo(world_->roots().begin(), world_->roots().end());
    while (!todo.empty()) {
      SceneObject* o = todo.back();
      todo.pop_back();
      // Without a slash, find gives npos and substr returns the whole path, so a single name needs
      // no further lookup. For "Race_1/MessionStart" first is "Race_1" and Find gets
      // "MessionStart".
      std::string_view first = path.substr(0, path.find('/'));
      // An object with the right name but without the rest of the path doesn't end the search,
      // since another one may share that name.
      if (o->name() == first && (first.size() == path.size() || o->Find(path.substr(first.size() + 1)))) return true;
      todo.insert(todo.end(), o->children().begin(), o->children().end());
    }
    return false;
  }
  // The nearest mesh point, horizontally, within half a metre of the ground point.
  static bool OnMesh(float x, float z) {
    // The distance is measured again in x and z alone, so the height of the sampled point plays no
    // part in the answer.
    auto p = NavMesh::Of(*world_).SamplePosition({x, 0, z}, 0.5f);
    return p && std::hypot(p->x - x, p->z - z) < 0.5f;
  }
  // Static because GoogleTest makes a new fixture object for each test, while the loaded scene is
  // shared by them.
  static World* world_;
  static bool bakedAtLoad_;
  static std::string loadedMesh_;
};
World* GameSceneContent::world_ = nullptr;
bool GameSceneContent::bakedAtLoad_ = false;
std::string GameSceneContent::loadedMesh_;

// The scene loads the mesh its generator baked, and it is the very mesh a build of the loaded scene gives.
TEST_F(GameSceneContent, LoadsTheBakedNavigationMeshABuildWouldGive) {
  EXPECT_TRUE(bakedAtLoad_);
  // Shows that the setup's build took the place of the loaded mesh; otherwise the comparison below
  // would set the loaded mesh against itself.
  EXPECT_FALSE(NavMesh::Of(*world_).baked());
  std::string built = NavMesh::Of(*world_).BakedBytes();
  EXPECT_EQ(loadedMesh_.size(), built.size());
  EXPECT_TRUE(loadedMesh_ == built);
}

TEST_F(GameSceneContent, HoldsEveryObjectTheGameFindsByName) {
  // Names are matched exactly, odd spellings included, so a spelling changed here must change in
  // the scene as well.
  const char* paths[] = {
      "Player", "Main Camera", "Mession_01MovePos", "Mession_02Enemy/Road", "Mession_02Enemy/Road/IsBorn",
      "Mession_02Enemy/Road/Npc", "BornEnemySystem", "TrafficSystem_Enemy/RoadPoints", "EnemyGroups",
      "Traffic_Car", "Traffic_NPC", "Race_1/MessionStart", "Race_1/TimeLine", "Race_1/MessionEndGroup",
      "FreeModeGameMession_02/Squad/Mession_02Enemy/Road", "Mech/Expore", "Plaza", "Park", "CarPark"};
  for (const char* path : paths) EXPECT_TRUE(FindAnywhere(path)) << path;
  for (const char* tag : {"Player", "MainCamera", "Ground", "Building", "BuildingCanDestory", "BuildingCanBroken",
                          "Vehicle", "IS"})
    EXPECT_FALSE(world_->FindAllWithTag(tag).empty()) << tag;
}

TEST_F(GameSceneContent, TheNavigationMeshCoversStreetsAndSidewalksAndKeepsOutOfBuildings) {
  // Street centres, lanes and sidewalk middles across the city (lines every 100 from -1000).
  struct Spot { float x, z; const char* what; };
  // With street lines on multiples of 100, x = -400 is a centre line, 302.5 lies 2.5 beside the
  // line at 300, and -393 lies 7 from the line at -400, on the sidewalk.
  const Spot walkable[] = {{-1000, 37, "edge street"},   {-400, -250, "street centre"}, {302.5f, 150, "lane"},
                           {-250, 97.5f, "lane"},        {-393, 50, "sidewalk"},        {50, 607, "sidewalk"},
                           {0, 0, "intersection"},       {700, -700, "intersection"},   {20, 20, "plaza"}};
  for (const Spot& s : walkable) EXPECT_TRUE(OnMesh(s.x, s.z)) << s.what << " at " << s.x << ", " << s.z;
  size_t buildings = 0;
  for (SceneObject* b : world_->FindAllWithTag("Building")) {
    ++buildings;
    Vec3 c = b->position();
    Vec3 half = b->lossyScale() / 2.0f;
    EXPECT_FALSE(OnMesh(c.x, c.z)) << b->path();
    // A point one metre inside a corner: a building at x = 50 with scale 40 has half = 20, which
    // gives x = 69. One metre is more than OnMesh's half-metre tolerance, so mesh just outside the
    // wall isn't taken for mesh inside.
    EXPECT_FALSE(OnMesh(c.x + half.x - 1, c.z - half.z + 1)) << b->path();
  }
  // Also keeps the loop above from passing because it found no buildings.
  EXPECT_GT(buildings, 500u);
  // One mesh: walks across districts, over streets, crossings and the open places.
  const std::pair<Vec3, Vec3> walks[] = {{{-1000, 0, -1000}, {-505, 0, -393}}, {{0, 0, 0}, {393, 0, -250}},
                                         {{-593, 0, 450}, {-100, 0, 207}}, {{700, 0, 700}, {1000, 0, 250}}};
  for (const auto& [from, to] : walks) {
    // Starts false, so a search that never reports a complete path fails the check.
    bool complete = false;
    EXPECT_FALSE(NavMesh::Of(*world_).FindPath(from, to, &complete).empty());
    EXPECT_TRUE(complete) << from.x << ", " << from.z << " to " << to.x << ", " << to.z;
  }
}

}  // namespace
}  // namespace hc

namespace hc {
namespace {

// A generated scene edited by hand into an unusable one is refused with one error naming the file and
// the object (and the field where there is one).
TEST(GeneratedSceneEditedByHand, IsRefusedNamingTheFileAndTheObject) {
  citygen::CitySettings small;
  small.blocks = 4;
  small.districtBlocks = 2;
  struct Edit {
    const char* what;
    std::function<void(Json&)> apply;
    // Fragments that must all appear in the error message, besides the file name.
    std::vector<std::string> named;
  };
  // The explicit Json& return type matters: without it the lambda would return a copy and the
  // edits would be lost. A missing name throws outside the try below, so it fails the test rather
  // than passing for a refusal.
  auto root = [](Json& d, const char* name) -> Json& {
    for (Json& o : d["objects"])
      if (o["name"] == name) return o;
    throw std::runtime_error(name);
  };
  const Edit edits[] = {
      {"a lane's car list made a number",
       [&](Json& d) { root(d, "AiBornCenter")["children"][1]["children"][0]["behaviours"][0]["fields"]["Car"] = 5; },
       {"TrafficSystem_Car (0)", "Car", "expected an array"}},
      {"a crowd position with two numbers",
       [&](Json& d) {
         // The child indices follow the order in which the generator writes the objects; a changed
         // order there means new indices here.
         root(d, "AiBornCenter")["children"][0]["children"][1]["children"][0]["behaviours"][0]["fields"]["initPos"][0] =
             Json::array({1, 2});
       },
       {"BornNpc (0)", "initPos[0]", "3 numbers"}},
      {"a misspelt field", [&](Json& d) { root(d, "CityDistricts")["behaviours"][0]["fields"]["disHid"] = 40; },
       {"CityDistricts", "disHid", "unknown field"}},
      {"a behaviour kind that does not exist",
       [&](Json& d) { root(d, "City")["behaviours"].push_back({{"type", "CityNavigaton"}}); }, {"City", "CityNavigaton"}},
      {"a reference to nothing", [&](Json& d) { root(d, "CityDistricts")["behaviours"][0]["fields"]["player"] = "/Hero"; },
       {"CityDistricts", "player", "/Hero"}},
  };
  Templates::Shared().EnsureLoaded();
  for (const Edit& e : edits) {
    // Generated anew for each edit, so a document never holds more than one mistake.
    Json doc = citygen::GenerateCity(small);
    e.apply(doc);
    std::string file = "GameScene.json";
    World staging(WorldOptions{1, true});
    try {
      BuildObjects(doc, file, staging);
      // Reached only if nothing was thrown. ADD_FAILURE doesn't leave the test, so the remaining
      // edits are still tried.
      ADD_FAILURE() << e.what << ": accepted";
    } catch (const ContentError& err) {
      std::string message = err.what();
      EXPECT_NE(message.find(file), std::string::npos) << e.what << ": " << message;
      for (const std::string& n : e.named) EXPECT_NE(message.find(n), std::string::npos) << e.what << ": " << message;
    }
  }
  // Cut short: the file no longer parses.
  auto dir = std::filesystem::temp_directory_path() / "herocity-citygen-test";
  std::filesystem::create_directories(dir);
  std::string path = (dir / "GameScene.json").string();
  std::string text = citygen::Dump(citygen::GenerateCity(small));
  // The temporary stream closes at the end of this statement, so the half text is on disk before
  // ReadJsonFile opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
  try {
    ReadJsonFile(path);
    ADD_FAILURE() << "a cut file was read";
  } catch (const ContentError& err) {
    EXPECT_NE(std::string(err.what()).find(path), std::string::npos) << err.what();
  }
}

}  // namespace
}  // namespace hc
