// Traffic and the hero on the shipped city: a car brakes before the hero standing on its lane, wherever
// across the lane he stands, and drives on once he steps off it; a car never passes through him, nor he
// through it, from any side. A driver kept waiting sounds the horn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "city/lane_car_spawner.h"
#include "city/traffic_car.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/camera.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

using OLDTRAFFIC::TrafficCar;

// A lane with a long straight run: its waypoint `from` and the direction of the run.
struct StraightRun {
  SceneObject* lane = nullptr;
  int from = 0;
  Vec3 start{0, 0, 0}, dir{0, 0, 1};
};

StraightRun FindStraightRun(World& world, float length) {
  for (LaneCarSpawner* lane : world.FindObjectsOfType<LaneCarSpawner>(true)) {
    SceneObject* route = lane->object().Find("_01");
    if (!route) continue;
    const int n = static_cast<int>(route->childCount());
    for (int k = 0; k + 3 < n; ++k) {
      const Vec3 a = route->GetChild(size_t(k))->position();
      Vec3 d = route->GetChild(size_t(k + 1))->position() - a;
      d.y = 0;
      if (glm::length(d) < 1) continue;
      d = glm::normalize(d);
      // Every waypoint up to `length` ahead lies on the line.
      float reach = 0;
      for (int j = k + 1; j < n; ++j) {
        Vec3 p = route->GetChild(size_t(j))->position() - a;
        p.y = 0;
        const float along = glm::dot(p, d);
        if (glm::length(p - d * along) > 0.5f) break;
        reach = along;
      }
      if (reach >= length) return {&lane->object(), k, a, d};
    }
  }
  return {};
}

class TrafficMeetsTheHero : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.loaded()) << s.error();
    run = FindStraightRun(s.world(), 70);
    ASSERT_NE(run.lane, nullptr) << "no lane runs straight for 70 m";
    right = glm::normalize(glm::cross(run.dir, Vec3(0, 1, 0))) * -1.0f;
    for (LaneCarSpawner* lane : s.world().FindObjectsOfType<LaneCarSpawner>(true)) lane->object().SetActive(false);
  }
  // A car of the lane's own kind on the run's first waypoint, heading along it (the lanes themselves are
  // switched off, so their own cars do not queue in front of it).
  SceneObject* PlaceCar() {
    auto* spawner = run.lane->GetBehaviour<LaneCarSpawner>();
    SceneObject* route = run.lane->Find("_01");
    SceneObject* car = s.world().Clone(*spawner->Car[0].get(), run.start, LookRotation(run.dir, Vec3(0, 1, 0)));
    car->GetBehaviour<TrafficCar>()->moveIndex = run.from + 1;
    car->GetBehaviour<TrafficCar>()->move = route->handle();
    return car;
  }
  // Where the hero stands against the car: along its heading from its centre, and across it.
  Vec2 Relative(SceneObject* car, SceneObject* hero) const {
    Vec3 d = hero->position() - car->position();
    return {glm::dot(d, car->right()), glm::dot(d, car->forward())};
  }
  static float Speed(SceneObject* car) { return glm::length(car->GetBehaviour<NavMeshAgent>()->velocity()); }
  // How often a horn has sounded so far.
  size_t Horns() {
    size_t n = 0;
    for (const PlayRecord& p : s.world().Service<AudioSystem>().silent()->played()) n += p.clip == TrafficCar::kHornClip;
    return n;
  }
  // The stick pushed toward a place on the ground, as the view shows it.
  void StickToward(SceneObject* hero, const Vec3& to) {
    Camera* cam = Camera::main(s.world());
    ASSERT_NE(cam, nullptr);
    Vec3 d = to - hero->position(), f = cam->object().forward(), r = cam->object().right();
    d.y = f.y = r.y = 0;
    if (glm::length(d) < 1e-3f) return s.ReleaseStick();
    d = glm::normalize(d);
    Vec2 v{glm::dot(d, glm::normalize(r)), glm::dot(d, glm::normalize(f))};
    s.HoldStick(v / std::max(std::fabs(v.x), std::fabs(v.y)));
  }

  Scenario s{{.scene = "GameScene", .isHulk = true, .frameSeconds = 1.0f / 30}};
  StraightRun run;
  Vec3 right{1, 0, 0};
};

// The car's body is 1.9 wide and 4.4 long; the hero's 0.5 about his middle.
constexpr float kCarHalfWidth = 0.95f, kCarHalfLength = 2.2f, kHeroRadius = 0.5f;

TEST_F(TrafficMeetsTheHero, ACarBrakesBeforeTheHeroAnywhereAcrossItsLaneAndDrivesOnWhenHeStepsOff) {
  for (float across : {0.0f, 0.9f, -0.9f, 1.3f}) {
    SCOPED_TRACE("the hero " + std::to_string(across) + " m across the lane");
    SceneObject* hero = s.SpawnHero(run.start + run.dir * 30.0f + right * across + Vec3(0, 1.1f, 0));
    ASSERT_NE(hero, nullptr);
    SceneObject* car = PlaceCar();
    ObjectRef carRef = car->handle();
    const size_t hornsBefore = Horns();
    float closest = 1e9f;
    for (int f = 0; f < 30 * 8; ++f) {
      s.Frame();
      ASSERT_TRUE(carRef.get());
      const Vec2 at = Relative(car, hero);
      if (std::fabs(at.x) < kCarHalfWidth + kHeroRadius) closest = std::min(closest, at.y);
    }
    EXPECT_GT(closest, kCarHalfLength + kHeroRadius) << "the car ran into the hero";
    EXPECT_LT(closest, kCarHalfLength + kHeroRadius + 4) << "the car stopped far short of the hero";
    EXPECT_LT(Speed(car), 0.1f) << "the car is still moving";
    EXPECT_FALSE(car->GetBehaviour<TrafficCar>()->canmove);
    // Kept waiting, the driver sounds the horn soon after stopping, then again a few seconds on.
    const size_t horns = Horns();
    EXPECT_EQ(horns - hornsBefore, 1u) << "horns while the car waited";
    s.Step(4);
    EXPECT_EQ(Horns(), horns + 1) << "no horn again while the hero stayed in the way";
    // The hero walks off the lane; the car goes on.
    const Vec3 off = hero->position() + right * (across < 0 ? -8.0f : 8.0f);
    for (int f = 0; f < 20; ++f) {
      StickToward(hero, off);
      s.Frame();
    }
    s.ReleaseStick();
    const float passed = glm::dot(hero->position() - run.start, run.dir);
    const size_t hornsWaiting = Horns();
    s.Step(4);
    EXPECT_GT(glm::dot(car->position() - run.start, run.dir), passed + 3) << "the car never drove on";
    EXPECT_EQ(Horns(), hornsWaiting) << "a horn once the way was clear";
    s.world().DestroyImmediate(car);
  }
}

TEST_F(TrafficMeetsTheHero, NeitherPassesThroughTheOtherFromTheSide) {
  // The hero runs at the side of a car driving by and leans on it: he stops against its side, and the car,
  // touched, stops too.
  SceneObject* car = PlaceCar();
  s.Step(2);  // under way along the run
  SceneObject* hero = s.SpawnHero(car->position() + car->forward() * 6.0f + right * 6.0f + Vec3(0, 1.1f, 0));
  ASSERT_NE(hero, nullptr);
  float deepest = 1e9f;  // how far the hero's body stays off the car's side (negative: inside it)
  for (int f = 0; f < 30 * 3; ++f) {
    StickToward(hero, car->position());
    s.Frame();
    const Vec2 at = Relative(car, hero);
    if (std::fabs(at.y) < kCarHalfLength) deepest = std::min(deepest, std::fabs(at.x) - kCarHalfWidth - kHeroRadius);
  }
  EXPECT_GT(deepest, -0.15f) << "the hero and the car passed into each other";
  EXPECT_LT(Speed(car), 0.1f) << "the car drove on against the hero";
  s.ReleaseStick();
}

}  // namespace
}  // namespace hc::test
