// The frame's clocks and services: fixed updates read their own step's time, the client gets the
// interpolation factor, cosmetic draws leave the game's stream alone, and a service made mid-frame does not
// disturb the phase that made it.
#include <gtest/gtest.h>

#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {
namespace {

// Notes both clocks inside each fixed step, since after Tick they show the frame's time again.
class ClockReader : public Behaviour {
 public:
  HC_FIELDS(ClockReader)
  void FixedUpdate() override { fixedTimes.push_back({world().time().time, world().time().fixedTime}); }
  std::vector<std::pair<double, double>> fixedTimes;
};

TEST(FrameTimeTest, FixedUpdatesReadTheirStepsTimeAndTheClientGetsTheBlend) {
  World world;
  ClockReader* r = world.CreateObject("r")->AddBehaviour<ClockReader>();
  // The step is 0.02 s and the remainder carries over. 0.05 gives two steps and leaves 0.01, half
  // a step; 0.01 more completes one step with nothing left; 0.035 gives one and leaves 0.015, a
  // blend of 0.75.
  struct Case {
    float dt;
    size_t steps;
    float blend;
  } cases[] = {{0.05f, 2, 0.5f}, {0.01f, 1, 0.0f}, {0.035f, 1, 0.75f}};
  for (const Case& c : cases) {
    r->fixedTimes.clear();
    world.Tick(c.dt);
    ASSERT_EQ(r->fixedTimes.size(), c.steps) << c.dt;
    for (auto [time, fixed] : r->fixedTimes) EXPECT_DOUBLE_EQ(time, fixed) << c.dt;
    EXPECT_NEAR(world.time().fixedInterpolation, c.blend, 1e-4) << c.dt;
    EXPECT_GE(world.time().time, r->fixedTimes.back().second - 1e-6) << "the frame's time comes back after the steps";
  }
}

TEST(FrameTimeTest, CosmeticDrawsLeaveTheGameplayStreamAlone) {
  auto gameplay = [](bool shake) {
    // Both runs use the same seed, so a shake that drew from the gameplay stream would shift the
    // later values.
    World world({.seed = 42});
    SceneObject* o = world.CreateObject("o");
    if (shake) world.Service<Tweens>().ShakePosition(*o, 0.5f);
    std::vector<float> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(world.random().Value());
    return draws;
  };
  EXPECT_EQ(gameplay(false), gameplay(true));
}

// Counts its AfterUpdate calls and can run a hook from inside the phase, which is how a service
// gets created mid-frame.
struct Counter : WorldSystem {
  explicit Counter(World&) {}
  int order = 0;
  int afterUpdates = 0;
  std::function<void()> onAfterUpdate;
  void AfterUpdate() override {
    ++afterUpdates;
    if (onAfterUpdate) onAfterUpdate();
  }
  int Order() const override { return order; }
};
struct Early : Counter {
  explicit Early(World& w) : Counter(w) { order = -10; }
};

// Early's order of -10 puts it before the running system at 10. Inserting it at once would shift
// the list being walked and run the later system again.
TEST(FrameTimeTest, AServiceMadeMidFrameJoinsFromTheNextFrame) {
  World world;
  Counter& late = world.Service<Counter>();
  late.order = 10;
  late.onAfterUpdate = [&] { world.Service<Early>(); };  // sorts before the running one
  world.Tick(0.02f);
  EXPECT_EQ(late.afterUpdates, 1) << "the running phase ran one system twice";
  EXPECT_EQ(world.Service<Early>().afterUpdates, 0);
  world.Tick(0.02f);
  EXPECT_EQ(late.afterUpdates, 2);
  EXPECT_EQ(world.Service<Early>().afterUpdates, 1);
}

}  // namespace
}  // namespace hc
