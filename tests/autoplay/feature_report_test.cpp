// The run report's feature counts: every mechanic it knows is listed (0 when it never came), the game's own
// counts and the kills by kind are taken as they happen, and both the JSON and the text show them.
#include <gtest/gtest.h>

#include "autoplay/play_watch.h"
#include "core/feature_tally.h"
#include "platform/world.h"

namespace hc::autoplay {
namespace {

TEST(FeatureReport, ListsEveryKnownMechanicAndTakesTheGamesOwnCounts) {
  World world(WorldOptions{1});
  PlayWatch watch;
  for (const std::string& f : RunReport::KnownFeatures()) EXPECT_EQ(watch.report().features.at(f), 0) << f;
  FeatureTally::Note(world, "takeOff");
  FeatureTally::Note(world, "takeOff");
  FeatureTally::Note(world, "skillCast:4");
  world.Tick(1.0f / 60);
  watch.Observe(world);
  const RunReport& r = watch.report();
  EXPECT_EQ(r.features.at("takeOff"), 2);
  EXPECT_EQ(r.features.at("skillCast:4"), 1);
  EXPECT_EQ(r.features.at("land"), 0);
  const Json json = r.ToJson();
  ASSERT_TRUE(json.contains("features"));
  EXPECT_EQ(json["features"]["takeOff"], 2);
  EXPECT_NE(r.ToText().find(" takeOff 2"), std::string::npos) << r.ToText();
}

}  // namespace
}  // namespace hc::autoplay
