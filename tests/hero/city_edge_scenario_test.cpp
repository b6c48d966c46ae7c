// The city's edge as a player meets it: walking, flying or driving the mech straight out of town on the
// shipped city, the hero stops at the barrier past the last street and is still steered along it and back
// into town; flying, he stops under the ceiling. The bound is the play area's: nothing stands in the
// physics there.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_manager.h"
#include "platform/input/key_map.h"
#include "platform/play_area.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

enum class Going { Walking, Flying, InTheMech };
struct EdgeCase {
  const char* name;
  bool hulk;
  Going going;
};

class CityEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(CityEdge, StraightOutOfTownTheHeroStopsAtTheEdgeAndIsStillSteeredAlongItAndBack) {
  const EdgeCase& c = GetParam();
  Scenario s({.scene = "GameScene", .isHulk = c.hulk, .frameSeconds = 1.0f / 30});
  ASSERT_TRUE(s.loaded()) << s.error();
  const PlayArea* area = PlayArea::Of(s.world());
  ASSERT_NE(area, nullptr) << "the city has no play area";
  const float edge = area->center.y + area->halfSize;
  KeyMap keys;
  HeldControls held;
  SceneObject* hero = nullptr;
  if (c.going == Going::InTheMech) {
    // Beside the mech parked in the park, facing north up the street that runs through it.
    SceneObject* mech = s.world().FindByName("Mech");
    ASSERT_NE(mech, nullptr);
    hero = s.SpawnHero(mech->position() + Vec3(0, 1.1f, -6));
    ASSERT_NE(hero, nullptr);
    s.Step(0.5f);
    s.HoldStick({0, 0.3f});
    ASSERT_TRUE(s.StepUntil([&] { return s.gm().IS.get() == mech; }, 4)) << "the mech never offered itself";
    s.ReleaseStick();
    s.Step(0.1f);
    ASSERT_TRUE(s.Tap("GameUI/Canvas/MainPanel/UpISBtn"));
    s.Step(0.1f);
    ASSERT_TRUE(s.gm().Isdrive());
  } else {
    // On the street running north from the plaza, facing out of town along it.
    hero = s.SpawnHero({0, 1.1f, 120});
    ASSERT_NE(hero, nullptr);
    s.Step(0.5f);
    if (c.going == Going::Flying) {
      ASSERT_TRUE(held.Press(s.world(), "space", keys.Target("space")));
      s.Step(1);
      held.Release(s.world(), "space");
      ASSERT_TRUE(s.gm().IsFly());
      ASSERT_GT(hero->position().y, 20) << "the hero never took off";
    }
  }
  const float height = hero->position().y;

  s.HoldStick({0, 1});
  ASSERT_TRUE(s.StepUntil([&] { return hero->position().z > edge - 4; }, 70))
      << "the hero never reached the edge; stopped at " << hero->position().z;
  float farthest = 0;
  for (int f = 0; f < 90; ++f) {
    s.Frame();
    farthest = std::max(farthest, hero->position().z);
  }
  EXPECT_LE(farthest, edge - 0.5f + 1e-3f) << "the hero went past the edge";
  EXPECT_GT(farthest, edge - (c.going == Going::InTheMech ? 4.0f : 1.5f)) << "the hero stopped short of the edge";
  EXPECT_NEAR(hero->position().y, height, c.going == Going::Flying ? 3.0f : 0.2f) << "the hero fell or rose at the edge";

  // Along the edge: the stick still moves the hero, who stays inside.
  const Vec3 atEdge = hero->position();
  s.HoldStick({1, 0});
  s.Step(1);
  EXPECT_GT(Distance(hero->position(), atEdge), 10) << "the hero is stuck at the edge";
  EXPECT_LE(hero->position().z, edge - 0.5f + 1e-3f);
  // And back into town.
  s.HoldStick({0, -1});
  s.Step(1);
  s.ReleaseStick();
  EXPECT_LT(hero->position().z, atEdge.z - 10) << "the hero could not turn back into town";

  if (c.going == Going::InTheMech) {
    // Set down facing the edge, the mech stands on the street, inside.
    s.HoldStick({0, 1});
    s.Step(2);
    s.ReleaseStick();
    s.Step(0.1f);
    SceneObject* mech = s.gm().IS.get();
    ASSERT_NE(mech, nullptr);
    ASSERT_TRUE(s.Tap("GameUI/Canvas/MainPanel/DownISBtn"));
    s.Step(0.1f);
    EXPECT_FALSE(s.gm().Isdrive());
    // Its body reaches 0.9 before and behind it.
    EXPECT_LT(mech->position().z + 0.9f, edge) << "the mech was set down past the edge";
  }
  if (c.going == Going::Flying) {
    // Climbing for good ends under the ceiling.
    ASSERT_TRUE(held.Press(s.world(), "space", keys.Target("space")));
    s.Step(12);
    held.Release(s.world(), "space");
    EXPECT_LE(hero->position().y, area->ceiling + 1e-3f);
    EXPECT_GT(hero->position().y, area->ceiling - 5) << "the climb stopped short of the ceiling";
  }
}

INSTANTIATE_TEST_SUITE_P(EachWayOut, CityEdge,
                         ::testing::Values(EdgeCase{"MeleeHeroOnFoot", true, Going::Walking},
                                           EdgeCase{"FlyingHeroOnFoot", false, Going::Walking},
                                           EdgeCase{"FlyingHeroInTheAir", false, Going::Flying},
                                           EdgeCase{"MeleeHeroInTheMech", true, Going::InTheMech}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bound itself: a move is cut where it would cross a side or the ceiling, kept whole along a side or
// back in, and a body already outside may only come back.
TEST(PlayAreaBound, CutsOnlyThePartOfAMoveThatLeaves) {
  PlayArea area;
  area.center = {100, -50};
  area.halfSize = 10;
  area.ceiling = 30;
  const struct {
    Vec3 at, delta, kept;
  } cases[] = {
      {{105, 1, -50}, {2, 0, 0}, {2, 0, 0}},         // inside, staying inside
      {{108, 1, -50}, {3, 0, 0}, {1, 0, 0}},         // up to the side (margin 1)
      {{109, 1, -50}, {1, 0, 2}, {0, 0, 2}},         // at the side: along it only
      {{109, 1, -59}, {1, 0, -2}, {0, 0, 0}},        // in the corner: neither way out
      {{109, 1, -50}, {-4, 0, 0}, {-4, 0, 0}},       // back in
      {{115, 1, -50}, {2, 0, 0}, {0, 0, 0}},         // outside: no farther out
      {{115, 1, -50}, {-2, 0, 1}, {-2, 0, 1}},       // outside: back in
      {{90, 28, -50}, {0, 5, 0}, {0, 2, 0}},         // up to the ceiling
      {{90, 28, -50}, {0, -5, 0}, {0, -5, 0}},       // down is free
  };
  for (const auto& k : cases) {
    const Vec3 got = area.Limit(k.at, k.delta, 1);
    EXPECT_LT(Distance(got, k.kept), 1e-4f) << "from " << k.at.x << "," << k.at.y << "," << k.at.z << " by "
                                            << k.delta.x << "," << k.delta.y << "," << k.delta.z << " kept "
                                            << got.x << "," << got.y << "," << got.z;
  }
  area.halfSize = 0;
  EXPECT_EQ(area.Limit({1000, 1000, 1000}, {5, 5, 5}, 1), Vec3(5, 5, 5)) << "no bound without a size";
}

}  // namespace
}  // namespace hc::test
