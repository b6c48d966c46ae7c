/*
 * Checks how pairs of layers that ignore each other are read from JSON and reach the physics. A
 * table of texts pins the pairs kept and the exact messages for what is rejected, another test
 * carries pairs through the shared settings into a new world, and the last reads the shipped
 * content file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/physics/physics.h"
#include "platform/physics/physics_settings.h"
#include "platform/world.h"

namespace hc::test {
namespace {

struct SettingsCase {
  const char* name;
  const char* json;
  std::vector<std::pair<int, int>> pairs;
  std::vector<std::string> errors;
};

TEST(PhysicsSettingsTest, ReadsTheLayerMatrixAndNamesBadFields) {
  // Errors come in list order and carry the entry's index: [2, 5] at index 3 is kept while its
  // neighbours 2 and 4 are reported, and [9, 32] fails because layers end at 31.
  const SettingsCase cases[] = {
      {"empty", R"({})", {}, {}},
      {"two pairs", R"({"ignoreLayerCollisions": [[9, 9], [3, 4]]})", {{9, 9}, {3, 4}}, {}},
      {"bad entries are skipped, good ones kept",
       R"({"ignoreLayerCollisions": [[9, 32], [1], "x", [2, 5], [-1, 0], [1.5, 2]]})",
       {{2, 5}},
       {"physics.json: ignoreLayerCollisions[0]: expected two layers within 0..31",
        "physics.json: ignoreLayerCollisions[1]: expected two layers within 0..31",
        "physics.json: ignoreLayerCollisions[2]: expected two layers within 0..31",
        "physics.json: ignoreLayerCollisions[4]: expected two layers within 0..31",
        "physics.json: ignoreLayerCollisions[5]: expected two layers within 0..31"}},
      {"not a list", R"({"ignoreLayerCollisions": 9})", {},
       {"physics.json: ignoreLayerCollisions: expected a list of layer pairs"}},
      {"typo in a field", R"({"ignoreLayerColisions": []})", {}, {"physics.json: ignoreLayerColisions: unknown field"}},
      {"not an object", R"([])", {}, {"physics.json: expected an object"}},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    PhysicsSettings s = PhysicsSettings::FromJson(Json::parse(c.json), "physics.json", errors);
    EXPECT_EQ(s.ignoreLayerCollisions, c.pairs);
    EXPECT_EQ(errors, c.errors);
  }
}

TEST(PhysicsSettingsTest, EveryNewWorldStartsWithTheAuthoredMatrix) {
  // The shared settings outlive this test; without putting them back, later worlds in the same
  // process would start with these pairs.
  PhysicsSettings saved = PhysicsSettings::Shared();
  PhysicsSettings s;
  s.ignoreLayerCollisions = {{9, 9}, {3, 4}};
  PhysicsSettings::SetShared(s);
  {
    World world;
    Physics& p = Physics::Of(world);
    EXPECT_TRUE(p.GetIgnoreLayerCollision(9, 9));
    // Authored as {3, 4} and asked as (4, 3): order within a pair must not matter.
    EXPECT_TRUE(p.GetIgnoreLayerCollision(4, 3));
    EXPECT_FALSE(p.GetIgnoreLayerCollision(9, 3));
  }
  PhysicsSettings::SetShared(saved);
}

TEST(PhysicsSettingsTest, TheShippedFileReads) {
  std::vector<std::string> errors;
  std::ifstream in(std::string(HEROCITY_CONTENT_DIR) + "/physics.json");
  // Stops before parsing a stream that did not open.
  ASSERT_TRUE(in.good());
  PhysicsSettings::FromJson(Json::parse(in), "physics.json", errors);
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace hc::test
