/*
 * Runs the arena's spawner and its vehicles for real and watches them frame by frame. The first
 * tests raise the crime level and compare the spawner's live lists with the configured numbers, at
 * rest and after kills. The others place a car, a tank or a helicopter by hand and follow its
 * approach to the hero. StepUntil advances the game until a condition holds or its time limit runs
 * out, so the limits are part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "arena_fixture.h"
#include "enemies/helicopter_move.h"
#include "enemies/armored_car_ctrl.h"
#include "enemies/tank_ctrl.h"
#include "enemies/damageable.h"

namespace hc::test {
namespace {

// The arena's crime-level spawner with its full force: soldiers, armoured cars, helicopters and tanks.
class EnemyForceTest : public ArenaTest {
 protected:
  // The base set-up goes first, so that the hit points set here are the last word. 1 << 30 is
  // 1,073,741,824 and still fits an int.
  void SetUp() override {
    ArenaTest::SetUp();
    // A hero that outlasts the whole force.
    player().defcultHP = player().HP = 1 << 30;
  }
  // The values double as indexes, into bornE in Wanted and into the array of last sizes in the
  // replacement test.
  static constexpr std::array<int, 4> kKinds{EnemySpawner::kSoldier, EnemySpawner::kArmoredCar,
                                             EnemySpawner::kHelicopter, EnemySpawner::kTank};
  // Returns the spawner's own list, not a copy, so sizes are current on each call. Whatever is not
  // one of the three named kinds falls to the tank list.
  std::vector<ObjectRef>& List(int kind) {
    auto& info = system->enemysInfo;
    switch (kind) {
      case EnemySpawner::kSoldier: return info.normalEnemyList;
      case EnemySpawner::kArmoredCar: return info.armoredCarList;
      case EnemySpawner::kHelicopter: return info.armoredHelicopterList;
      default: return info.tankList;
    }
  }
  // Levels count from 1 and the table from 0: level 5 reads bornEnemyInfo[4]. Level 0 has no entry
  // and must not be asked for.
  int Wanted(int level, int kind) {
    return system->enemysInfo.bornEnemyInfo[static_cast<size_t>(level - 1)].bornE[static_cast<size_t>(kind)].enemyTypeIndex;
  }
  // Demands equality, so one enemy too many counts as not there just as one too few does.
  bool AllThere(int level) {
    for (int k : kKinds)
      if (static_cast<int>(List(k).size()) != Wanted(level, k)) return false;
    return true;
  }
  // Every listed enemy exists and is near the hero.
  void ExpectAround(int level) {
    for (int k : kKinds)
      for (const ObjectRef& e : List(k)) {
        // Guards the dereference below. ASSERT_TRUE leaves just this helper; the calling test
        // carries on.
        ASSERT_TRUE(e) << "level " << level << " kind " << k;
        EXPECT_LT(Distance(e->position(), hero->position()), 200) << e->name();
      }
  }
};

TEST_F(EnemyForceTest, EachCrimeLevelKeepsExactlyTheConfiguredForceOfEveryKind) {
  Run(1);
  for (int level = 1; level <= 5; ++level) {
    // The levels are raised in one and the same world, so each force grows out of the one before
    // it.
    RaiseCrimeTo(level);
    ASSERT_TRUE(s->StepUntil([&] { return AllThere(level); }, 12)) << "level " << level;
    Run(6);  // a whole pass later: nothing more is added
    for (int k : kKinds) EXPECT_EQ(static_cast<int>(List(k).size()), Wanted(level, k)) << "level " << level << " kind " << k;
    ExpectAround(level);
  }
  // The product is above 0 only if none of the three numbers is 0. Without this the equalities
  // above would also hold for an empty configuration.
  EXPECT_GT(Wanted(5, EnemySpawner::kTank) * Wanted(5, EnemySpawner::kHelicopter) *
                Wanted(5, EnemySpawner::kArmoredCar),
            0)
      << "the top level sends every kind";
}

TEST_F(EnemyForceTest, KilledVehiclesAreReplacedOneByOne) {
  Run(1);
  RaiseCrimeTo(5);
  ASSERT_TRUE(s->StepUntil([&] { return AllThere(5); }, 15));
  std::vector<ObjectRef> killed;
  for (int k : {EnemySpawner::kArmoredCar, EnemySpawner::kHelicopter, EnemySpawner::kTank}) {
    // A copy of the handle, because the kill takes the entry out of the list and a reference to it
    // would not survive that.
    ObjectRef e = List(k).front();
    killed.push_back(e);
    e->SendMessage(kBeAttack, 1 << 20);
    EXPECT_EQ(static_cast<int>(List(k).size()), Wanted(5, k) - 1) << "kind " << k << " leaves its list at once";
  }
  std::array<size_t, 5> last{};
  for (int k : kKinds) last[static_cast<size_t>(k)] = List(k).size();
  // The condition also does the checking: on each evaluation it compares a list's size with the
  // one it saw before, so a jump from 1 to 3 fails even if the final number is right.
  bool refilled = s->StepUntil(
      [&] {
        for (int k : kKinds) {
          size_t n = List(k).size();
          EXPECT_LE(n, last[static_cast<size_t>(k)] + 1) << "one at a time";
          EXPECT_LE(static_cast<int>(n), Wanted(5, k));
          last[static_cast<size_t>(k)] = n;
        }
        return AllThere(5);
      },
      system->enemysInfo.timeJudgeEnemyCount + 0.5f);
  EXPECT_TRUE(refilled) << "within one pause between passes";
  for (const ObjectRef& e : List(EnemySpawner::kTank))
    EXPECT_TRUE(std::find(killed.begin(), killed.end(), e) == killed.end()) << "a fresh tank, not the wreck";
  ExpectAround(5);
}

TEST_F(EnemyForceTest, AnArmouredCarAndATankDriveUpTheStreetAndOpenFire) {
  // Crime level 0: nobody else is sent, so what the hero loses is theirs.
  SceneObject* car = s->Spawn("ArmoredCar", {0, 0, 45});
  // The car comes along z and the tank along x, so neither stands in the other's way.
  SceneObject* tank = s->Spawn("Tank", {45, 0, 0});
  ASSERT_TRUE(car && tank);
  ObjectRef carRef = car->handle(), tankRef = tank->handle();
  // The y of attackRange is taken as the far end of the range.
  float carReach = car->GetBehaviour<ArmoredCarCtrl>()->attackRange.y;
  float tankReach = tank->GetBehaviour<TankCtrl>()->attackRange.y;
  int hp = player().HP;
  bool inRange = s->StepUntil(
      [&] {
        return Distance(carRef->position(), hero->position()) <= carReach &&
               Distance(tankRef->position(), hero->position()) <= tankReach;
      },
      20);
  EXPECT_TRUE(inRange) << "car " << Distance(carRef->position(), hero->position()) << ", tank "
                       << Distance(tankRef->position(), hero->position());
  Run(6);
  // The hit points were read before the approach, so shots fired on the way count too.
  EXPECT_GE(hp - player().HP, 5 + TankCtrl::kShellDamage) << "a burst and a shell at least";
}

TEST_F(EnemyForceTest, AHelicopterHuntingAMovingHeroNeverEntersABuildingAndHoldsItsBand) {
  // Low at the arena's edge, so it meets a block's buildings on its way in.
  SceneObject* o = s->Spawn("Helicopter", {50, 10, 30});
  ASSERT_NE(o, nullptr);
  ObjectRef heli = o->handle();
  HelicopterMove* air = o->GetBehaviour<HelicopterMove>();
  Vec2 band = air->plyerHeight;
  std::vector<std::pair<Vec3, Vec3>> boxes;  // min, max of every building
  // Takes each building as a box aligned to the axes with localScale as its full size: centre 20
  // and scale 10 give 15 to 25.
  for (SceneObject* b : world().FindByName("Buildings")->children()) {
    Vec3 half = b->localScale() * 0.5f;
    boxes.emplace_back(b->position() - half, b->position() + half);
  }
  auto inside = [&](const Vec3& p) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const auto& b) {
      // Strict comparisons: touching a wall is not yet being inside.
      return p.x > b.first.x && p.x < b.second.x && p.y > b.first.y && p.y < b.second.y && p.z > b.first.z &&
             p.z < b.second.z;
    });
  };
  // Out and back along each street direction, so the hero stays on the arena.
  const Vec2 route[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {0.7f, 0.7f}, {-0.7f, -0.7f}};
  // Stays true once set. The helicopter may start below its band, so the lower limit applies from
  // the first time it reaches it.
  bool inBand = false;
  float closest = 1e9f;
  float lastY = 1e9f;
  // Legs come in opposite pairs, so the hero is led back after every second one; 16 legs are two
  // rounds of six and four more.
  for (int leg = 0; leg < 16; ++leg) {
    s->HoldStick(route[leg % 6]);
    for (int f = 0; f < 30; ++f) {  // 1 s per leg
      s->Frame();
      ASSERT_TRUE(heli);
      ASSERT_LT(std::max(std::abs(hero->position().x), std::abs(hero->position().z)), 54) << "the hero stays on the arena";
      Vec3 p = heli->position();
      ASSERT_FALSE(inside(p)) << "inside a building at " << p.x << ", " << p.y << ", " << p.z;
      float above = p.y - hero->position().y;
      if (above >= band.x) inBand = true;
      if (inBand) {
        EXPECT_GE(above, band.x - 0.2f);
        // Above its band only where a roof in its way made it climb, never past that roof's clearance, and
        // coming down again once the roof is behind it.
        if (above > band.y + 0.2f) {
          // Highest roof whose footprint, widened by 4 on each side, lies under the helicopter; 0
          // means there is none. A building 10 wide counts up to 9 from its centre.
          float roof = 0;
          for (const auto& b : boxes)
            if (std::abs(p.x - (b.first.x + b.second.x) / 2) < (b.second.x - b.first.x) / 2 + 4 &&
                std::abs(p.z - (b.first.z + b.second.z) / 2) < (b.second.z - b.first.z) / 2 + 4)
              roof = std::max(roof, b.second.y);
          EXPECT_TRUE(roof > 0 || p.y < lastY) << "above its band at " << above << ", neither over a roof nor coming down";
          if (roof > 0) EXPECT_LE(p.y, roof + air->disBuildingHeight + 2) << "it climbed past the roof's clearance";
        }
      }
      // Updated after the checks, so that they compare with the frame before.
      lastY = p.y;
      Vec3 flat = p - hero->position();
      // Height is dropped, since the band keeps the helicopter above the hero however close it
      // gets.
      flat.y = 0;
      closest = std::min(closest, glm::length(flat));
    }
  }
  s->ReleaseStick();
  EXPECT_TRUE(inBand) << "it climbed into its band";
  EXPECT_LT(closest, air->disPlayer + 3) << "it caught up with the hero";
}

}  // namespace
}  // namespace hc::test
