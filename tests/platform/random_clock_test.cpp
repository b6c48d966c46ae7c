/*
 * Pins the edges of the random ranges, the rounding of halves and the repeatability of seeded
 * worlds, then checks that a world's clock can be held at a given time and released.
 */
#include <gtest/gtest.h>

#include "platform/world.h"

namespace hc {
namespace {

TEST(Random, RangesRoundingAndSeeds) {
  Random r(7);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 200000; ++i) {
    float f = r.Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    int n = r.Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3) << "the int range excludes its maximum";
    int k = r.Range(1, 2);
    ASSERT_EQ(k, 1);
    if (r.RoundedRange(9.5f, 10.5f) == 9) sawMin = true;
    // A 2 needs a draw near the top of the range, from 1.5 up, so many draws are made before
    // sawMax is checked.
    if (r.RoundedRange(0.0f, 2.0f) == 2) sawMax = true;
  }
  EXPECT_FALSE(sawMin) << "9.5 rounds away from zero to 10";
  EXPECT_TRUE(sawMax);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);

  const std::pair<float, int> rounding[] = {{2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {0.5f, 1}, {-0.5f, -1}, {0.0f, 0}};
  for (auto [v, want] : rounding) EXPECT_EQ(RoundHalfAwayFromZero(v), want) << v;

  // Each world draws from its own generator, so interleaving the calls must not disturb the match
  // between a and b.
  World a(WorldOptions{42}), b(WorldOptions{42}), c(WorldOptions{43});
  std::vector<float> sa, sb, sc;
  for (int i = 0; i < 5; ++i) {
    sa.push_back(a.random().Range(0.0f, 100.0f));
    sb.push_back(b.random().Range(0.0f, 100.0f));
    sc.push_back(c.random().Range(0.0f, 100.0f));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
}

TEST(DeviceClock, InjectedTimeWins) {
  World w;
  LocalDateTime day{2026, 12, 23, 8, 30, 0, 3};
  w.clock().Fix(day);
  EXPECT_EQ(w.clock().Now(), day);
  w.clock().UseSystem();
  // The real time varies from run to run, so only a lower bound on the year can be checked.
  EXPECT_GE(w.clock().Now().year, 2024);
}

}  // namespace
}  // namespace hc
