// The city as a player meets it: cars on their lanes, pedestrians, the spawners as the hero crosses
// the city, the siege and the streaming of districts.
#include <gtest/gtest.h>

#include "city/crowd_area.h"
#include "city/car_hull.h"
#include "city/city_navigation.h"
#include "city/civilian_ctrl.h"
#include "city/traffic_car.h"
#include "city/lane_car_spawner.h"
#include "city/footpath_spawner.h"
#include "city_fixture.h"
#include "core/district_streaming.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/pedestrian_crowd.h"
#include "platform/render/camera_rig.h"
#include "platform/render/renderer.h"
#include "platform/scene_manager.h"

namespace hc::test {
namespace {

using OLDTRAFFIC::TrafficCar;

class SmallCityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.loaded()) << s.error();
    hero = StandInHero(s);
    ASSERT_NE(hero, nullptr);
    hero->SetPosition({-50, 0, -50});  // on the plaza, off the roads
    Blindfold(s);                      // the lanes spawn nothing by themselves
    s.Frame();                         // the navigation mesh
  }
  SceneObject* Lane(int i) {
    return s.world().FindByName("AiBornCenter/Traffic_Car/TrafficSystem_Car (" + std::to_string(i) + ")");
  }
  // A car of the lane's own kind on waypoint k, as the lane spawns one.
  SceneObject* PlaceCar(int lane, int k) {
    SceneObject* l = Lane(lane);
    SceneObject* route = l->Find("_01");
    SceneObject* car = s.world().Clone(*l->GetBehaviour<LaneCarSpawner>()->Car[0].get(),
                                       route->GetChild(size_t(k))->position(), Quat(1, 0, 0, 0), l->Find("Car"));
    car->GetBehaviour<TrafficCar>()->moveIndex = k;
    car->GetBehaviour<TrafficCar>()->move = route->handle();
    return car;
  }
  static float Speed(SceneObject* car) { return glm::length(car->GetBehaviour<NavMeshAgent>()->velocity()); }
  Scenario s{{.scene = CityFile(SmallCity(), "SmallCity"), .frameSeconds = 1.0f / 30}};
  SceneObject* hero = nullptr;
};

// Lane 0 runs clockwise round the four blocks between x, z = -200 and 0, on the lane next to them:
// first along z = -2.5 towards +x, through the intersection at x = -100.
TEST_F(SmallCityTest, ACarDrivesItsLaneRoundTheCornerAndThroughIntersectionsWithoutLeavingTheRoad) {
  SceneObject* car = PlaceCar(0, 0);
  float worst = 0;
  bool crossed = false;
  for (int f = 0; f < 30 * 40; ++f) {
    s.Frame();
    worst = std::max(worst, OffRoad(car->position(), 200, 100));
    crossed = crossed || (std::fabs(car->position().x + 100) < 2 && std::fabs(car->position().z + 2.5f) < 2);
  }
  EXPECT_LT(worst, 5.0f) << "the car left the road";
  EXPECT_TRUE(crossed) << "the car never drove through the intersection at x = -100";
  EXPECT_GT(car->GetBehaviour<TrafficCar>()->moveIndex, 9) << "the car did not turn the first corner";
  EXPECT_LT(car->position().z, -40) << "after the corner it heads down the east side";
}

TEST_F(SmallCityTest, CarsStopForTheHeroAndForEachOtherAndGoOnWhenTheWayIsClear) {
  hero->SetPosition({-120, 0, -2.5f});  // on lane 0, ahead of both cars
  SceneObject* front = PlaceCar(0, 2);
  SceneObject* back = PlaceCar(0, 0);
  float closest = 1e9f;
  auto run = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 30) {
      s.Frame();
      closest = std::min(closest, Distance(front->position(), back->position()));
    }
  };
  run(15);
  EXPECT_LT(front->position().x, hero->position().x - 2.5f) << "the car ran into the hero";
  EXPECT_GT(front->position().x, hero->position().x - 8) << "the car stopped far from the hero";
  EXPECT_LT(Speed(front), 0.1f);
  EXPECT_LT(Speed(back), 0.1f) << "the car behind queues";
  EXPECT_FALSE(front->GetBehaviour<TrafficCar>()->canmove);
  hero->SetPosition({-120, 0, -50});  // steps onto the plaza
  run(8);
  EXPECT_GT(front->position().x, hero->position().x + 10) << "the car did not drive on";
  EXPECT_GT(back->position().x, -120) << "nor the one behind it";
  EXPECT_GT(closest, 4.5f) << "two cars of one lane overlapped";
}

TEST_F(SmallCityTest, ACarShotToPiecesPaysOnceAndIsGone) {
  SceneObject* car = PlaceCar(0, 0);
  s.Step(1);
  ASSERT_EQ(s.gm().carList.size(), 1u);
  EXPECT_EQ(s.gm().carList[0].get(), car);
  int exp = s.vars().playerConfig.PlayerExp, crime = s.vars().playerConfig.PlayerCrimeValue;
  ObjectRef wreck = car->handle();
  // A gun keeps firing at it for 3 s, into the wreck as well.
  float gone = -1;
  for (int i = 0; i < 15; ++i) {
    if (SceneObject* body = wreck.get()) s.world().SendMessage(*body->Find("CarBody"), "BeAttack", 40);
    else if (gone < 0) gone = i * 0.2f;
    s.Step(0.2f);
  }
  EXPECT_EQ(s.vars().playerConfig.PlayerExp, exp + 1);
  EXPECT_EQ(s.vars().playerConfig.PlayerCrimeValue, crime + 3);
  EXPECT_TRUE(s.gm().carList.empty());
  EXPECT_FALSE(wreck.get());
  EXPECT_NEAR(gone, 0.4f + 2.2f, 0.25f) << "the wreck goes 2 s after the third hit";
}

TEST_F(SmallCityTest, AKilledCivilianPaysTenCoinsExperienceAndCrime) {
  std::vector<CivilianCtrl*> crowd = s.world().FindObjectsOfType<CivilianCtrl>();
  ASSERT_FALSE(crowd.empty()) << "the crowd areas made no pedestrians";
  CivilianCtrl* victim = crowd.front();
  EXPECT_TRUE(victim->object().CompareTag("Enemy"));
  s.Step(2);
  int coins = s.vars().playerConfig.coin, exp = s.vars().playerConfig.PlayerExp;
  int crime = s.vars().playerConfig.PlayerCrimeValue;
  s.world().SendMessage(victim->object(), "BeAttack", 1000);
  EXPECT_EQ(s.vars().playerConfig.coin, coins + 10);
  EXPECT_EQ(s.vars().playerConfig.PlayerExp, exp + 2);
  EXPECT_EQ(s.vars().playerConfig.PlayerCrimeValue, crime + 2);
  Vec3 at = victim->object().position();
  ObjectRef body = victim->object().handle();
  s.Step(2);
  EXPECT_LT(Distance(body.get()->position(), at), 0.2f) << "the dead walked on";
  s.Step(0.6f);
  EXPECT_FALSE(body.get());
}

// In a siege the city is empty; in free roam it is not.
TEST(CityPopulation, IsGoneInSiegeMode) {
  for (GameType mode : {GameType::GTA_GAME, GameType::SIEGE_GAME}) {
    Scenario s({.scene = CityFile(SmallCity(), "SmallCity"), .frameSeconds = 1.0f / 30});
    ASSERT_TRUE(s.loaded()) << s.error();
    StandInHero(s);
    s.vars().gameType = mode;
    s.gm().GameMode = mode;
    s.Step(8);
    size_t pedestrians = s.world().FindObjectsOfType<CivilianCtrl>().size();
    size_t cars = s.world().FindObjectsOfType<TrafficCar>().size();
    size_t walkers = 0;
    for (auto* path : s.world().FindObjectsOfType<FootpathSpawner>(true)) walkers += path->enemyList.size();
    bool siege = mode == GameType::SIEGE_GAME;
    EXPECT_EQ(pedestrians == 0, siege) << pedestrians << " pedestrians";
    EXPECT_EQ(s.world().FindByName("AiBornCenter/Traffic_Car") == nullptr, siege);
    EXPECT_EQ(s.world().FindByName("AiBornCenter/Traffic_NPC") == nullptr, siege);
    if (siege) EXPECT_EQ(cars + walkers, 0u);
  }
}

TEST(CityStreaming, AFarDistrictIsHiddenAndReturnsWhenTheHeroComes) {
  citygen::CitySettings settings = SmallCity();
  settings.blocks = 8;
  settings.districtBlocks = 4;
  settings.districtHideDistance = 300;
  Scenario s({.scene = CityFile(settings, "StreamedCity"), .frameSeconds = 1.0f / 30});
  ASSERT_TRUE(s.loaded()) << s.error();
  SceneObject* hero = StandInHero(s);
  SceneObject* streamed = s.world().FindByName("CityDistricts");
  ASSERT_NE(streamed, nullptr);
  SceneObject* home = streamed->Find("District_0_0");
  SceneObject* far = streamed->Find("District_1_1");
  ASSERT_TRUE(home && far);
  auto* stream = streamed->GetBehaviour<DistrictStreaming>();
  // The hero starts in the first district; districts are 400 m across.
  hero->SetPosition(home->position());
  s.Frame();
  s.Step(1);
  EXPECT_TRUE(home->activeSelf());
  EXPECT_FALSE(far->activeSelf()) << "the far district is still shown";
  EXPECT_TRUE(stream->IsHidden(far));
  EXPECT_EQ(s.world().FindByName("CityDistricts/District_1_1"), nullptr);

  hero->SetPosition(far->position());
  s.Step(4.5f);  // the next pass, then the fade in
  EXPECT_TRUE(far->activeSelf());
  EXPECT_TRUE(stream->IsShown(far));
  auto* plate = far->GetBehaviour<MeshRenderer>();
  EXPECT_NEAR(plate->material()->color().a, 1.0f, 1e-3);
  EXPECT_EQ(plate->material()->renderQueue(), -1) << "back to opaque";
  EXPECT_FALSE(home->activeSelf());

  // Hidden and shown again before the fade out ends: the district stays.
  stream->ObjectHide(far);
  s.Step(0.2f);
  stream->ObjectShow(far);
  s.Step(1.5f);
  EXPECT_TRUE(far->activeSelf());
  EXPECT_TRUE(stream->IsShown(far));
}

// The full city: the hero runs up a sidewalk with the camera behind. Every lane keeps to three cars,
// every footpath and crowd to its number, and nothing drives or walks into being where the camera sees.
TEST(GameScene, TheSpawnersKeepTheirLimitsAsTheHeroCrossesTheCityAndNothingSpawnsInView) {
  Scenario s({.frameSeconds = 1.0f / 20});
  ASSERT_TRUE(s.world().Service<SceneManager>().LoadScene("GameScene"));
  SceneObject* hero = StandInHero(s);
  SceneObject* cam = s.world().FindByName("Main Camera");
  ASSERT_TRUE(hero && cam);
  // The run carries the view itself: the game's camera rig, which would carry it too, stands still.
  if (auto* rig = cam->GetBehaviourInParent<CameraRig>()) rig->SetEnabled(false);
  auto follow = [&] {
    cam->SetPosition(hero->position() + Vec3(0, 10, -22));
    cam->SetRotation(QuatFromEuler({15, 0, 0}));
  };
  hero->SetPosition({7, 0, -700});
  follow();
  auto lanes = s.world().FindObjectsOfType<LaneCarSpawner>(true);
  auto paths = s.world().FindObjectsOfType<FootpathSpawner>(true);
  auto crowds = s.world().FindObjectsOfType<CrowdArea>(true);
  std::vector<ObjectRef> known;  // every car and walker met so far
  auto isNew = [&](SceneObject* o) {
    for (const ObjectRef& r : known)
      if (r.get() == o) return false;
    known.push_back(o->handle());
    return true;
  };
  size_t spawned = 0;
  Camera* view = Camera::main(s.world());
  ASSERT_NE(view, nullptr);
  auto inView = [&](const Vec3& p) {
    Vec3 v = view->WorldToViewportPoint(p);
    // The edges of the view (the far plane too) move with the camera between the check and the spawn.
    return v.z > 0 && v.z < view->farClipPlane * 0.95f && v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f;
  };
  auto check = [&] {
    for (LaneCarSpawner* lane : lanes) {
      SceneObject* cars = lane->object().Find("Car");
      ASSERT_LE(cars->childCount(), LaneCarSpawner::kMostCars) << lane->object().name();
      for (SceneObject* car : cars->children())
        if (isNew(car)) {
          ++spawned;
          EXPECT_FALSE(inView(car->position())) << "a car appeared in view on " << lane->object().name();
        }
    }
    for (FootpathSpawner* path : paths) {
      ASSERT_LE(int(path->enemyList.size()), path->count) << path->object().name();
      for (const ObjectRef& w : path->enemyList)
        if (w.get() && isNew(w.get()))
          EXPECT_FALSE(inView(w.get()->position())) << "a walker appeared in view on " << path->object().name();
    }
    for (CrowdArea* crowd : crowds)
      ASSERT_LE(crowd->object().Find("NPCs")->childCount(), size_t(crowd->bornCount)) << crowd->object().name();
  };
  for (int f = 0; f < 20 * 24; ++f) {
    hero->SetPosition(hero->position() + Vec3(0, 0, 32.0f / 20));  // 32 m/s up the sidewalk at x = 7
    follow();
    s.Frame();
    check();
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(spawned, 5u) << "the lanes hardly spawned";
  EXPECT_GT(hero->position().z, 0) << "the run crossed the middle of the city";
}

}  // namespace
}  // namespace hc::test
