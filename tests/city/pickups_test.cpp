/*
 * Runs a hero up a loaded street into coins and coin bursts to check when they pay, how often and
 * when they vanish, and moves a thrown prop into a vehicle to check the damage it deals. The coin
 * tests share a small setup that spawns the hero, lets it settle and notes its coins, so payments
 * are measured as a difference. The prop tests need no hero and build their objects directly in
 * the world.
 */
#include <gtest/gtest.h>

#include "city/throwable_prop.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

const std::string kStreet = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/HeroStreet.json";

// Setup for the coin tests, made anew for each case so that payments cannot mix. The scenario
// member is initialized before the constructor body runs, which is why the body can already spawn
// into it. The coin count is read last, after the hero has settled.
struct HeroRunsUpTheStreet {
  HeroRunsUpTheStreet() {
    hero = s.SpawnHero({0, 1.1f, 0});
    s.Step(0.3f);
    coins = s.vars().playerConfig.coin;
  }
  int Paid() const { return s.vars().playerConfig.coin - coins; }
  Scenario s{{.scene = kStreet, .isHulk = true}};
  SceneObject* hero = nullptr;
  int coins = 0;
};

// The coin flies to the hero only when the hero touches its trigger closer than pickDis (5).
TEST(CoinPickup, PaysOnceWhenTouchedFromNearAndStaysWhenTouchedFromFar) {
  // Adding the capsule's 0.5, the first touch happens at 4 in the first case, inside the limit of
  // 5, and at 6 in the second, outside it. The hero then runs on through the coin, so the second
  // case also shows that coming nearer after the touch does not pay.
  struct Case {
    float triggerRadius;  // the hero's capsule (radius 0.5) touches it this much farther out
    bool paid;
  } cases[] = {{3.5f, true}, {5.5f, false}};
  for (const Case& c : cases) {
    HeroRunsUpTheStreet h;
    SceneObject* coin = h.s.Spawn("Money", h.hero->position() + Vec3(0, 0, 15));
    coin->GetBehaviour<SphereCollider>()->radius = c.triggerRadius;
    const Vec3 dropped = coin->position();
    // A paid coin is destroyed, so its fate is read from this handle; the plain pointer is used
    // again only after the handle has shown the coin alive.
    const ObjectRef ref = coin->handle();
    h.s.HoldStick({0, 1});
    h.s.Step(1.5f);  // runs up to and past the coin
    h.s.ReleaseStick();
    h.s.Step(0.5f);
    if (c.paid) {
      EXPECT_GE(h.Paid(), 60);
      EXPECT_LE(h.Paid(), 120);
      EXPECT_FALSE(ref.get()) << "the coin is gone once it paid";
    } else {
      EXPECT_EQ(h.Paid(), 0);
      ASSERT_TRUE(ref.get());
      EXPECT_NEAR(glm::distance(coin->position(), dropped), 0, 1e-4f) << "it stays where it is";
    }
  }
}

// The hero stands still 30 away and never touches the coin. It lasts at least 9.8 s, is gone by
// 10.2 s and pays nothing as it expires.
TEST(CoinPickup, AnUntouchedCoinIsGoneAfterTenSeconds) {
  HeroRunsUpTheStreet h;
  ObjectRef coin = h.s.Spawn("Money", h.hero->position() + Vec3(0, 0, 30))->handle();
  h.s.Step(9.8f);
  EXPECT_TRUE(coin.get());
  h.s.Step(0.4f);
  EXPECT_FALSE(coin.get());
  EXPECT_EQ(h.Paid(), 0);
}

TEST(CoinBurst, PaysOnceAndIsRemovedTwoSecondsLater) {
  HeroRunsUpTheStreet h;
  SceneObject* burst = h.s.Spawn("MoneyBurst", h.hero->position() + Vec3(0, 0, 6));
  ObjectRef ref = burst->handle();
  h.s.HoldStick({0, 1});
  ASSERT_TRUE(h.s.StepUntil([&] { return h.Paid() > 0; }, 1));
  const int paid = h.Paid();
  EXPECT_GE(paid, 60);
  EXPECT_LE(paid, 120);
  // The collider goes off with the payment while the object stays for 2 s more. That way the hero
  // can cross the burst again without touching it.
  EXPECT_FALSE(burst->GetBehaviour<Collider>()->enabled());
  // Back and forth through it: no second payment.
  h.s.HoldStick({0, -1});
  h.s.Step(0.5f);
  h.s.ReleaseStick();
  h.s.Step(1);
  EXPECT_EQ(h.Paid(), paid);
  EXPECT_TRUE(ref.get()) << "1.5 s after paying";
  h.s.Step(0.6f);
  EXPECT_FALSE(ref.get()) << "removed 2 s after paying";
}

// Counts the blows a vehicle takes.
class BlowProbe : public Behaviour {
 public:
  // Amounts in order of arrival: an empty list means no blow, and a second entry would reveal a
  // double hit.
  std::vector<int> blows;
  HC_FIELDS(BlowProbe)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int d) { blows.push_back(d); }
};

// Both conditions must hold for damage: the prop is a barrel and it is in its attack. A barrel
// that is merely moved into the vehicle and a thrown pole leave the list empty.
TEST(ThrownProp, AThrownBarrelDeals150ToAVehicleAndAPoleNothing) {
  struct Case {
    PropType type;
    bool thrown;
    std::vector<int> blows;
  } cases[] = {{PropType::TankBarrel, true, {ThrowableProp::kBarrelVehicleDamage}},
               {PropType::TankBarrel, false, {}},
               {PropType::TelegraphPole, true, {}}};
  for (const Case& c : cases) {
    Scenario s({.scene = kStreet});
    SceneObject* vehicle = s.world().CreateObject("Jeep");
    vehicle->SetTag("Vehicle");
    vehicle->SetPosition({0, 2, 30});
    vehicle->AddBehaviour<BoxCollider>()->size = {2, 2, 4};
    auto* probe = vehicle->AddBehaviour<BlowProbe>();
    SceneObject* prop = s.world().CreateObject("Prop");
    prop->SetPosition({0, 2, 20});
    auto* body = prop->AddBehaviour<Rigidbody>();
    // Kinematic and without gravity, the prop stays exactly where it is put. The first step runs
    // with it 10 short of the vehicle, so contact can begin only with the move that follows.
    body->isKinematic = true;
    body->useGravity = false;
    prop->AddBehaviour<BoxCollider>()->isTrigger = true;
    auto* tag = prop->AddBehaviour<ThrowableProp>();
    tag->articlesType = c.type;
    tag->isAttacking = c.thrown;
    s.Step(0.1f);
    prop->SetPosition({0, 2, 30});  // flies into it
    s.Step(0.1f);
    EXPECT_EQ(probe->blows, c.blows) << "type " << static_cast<int>(c.type) << " thrown " << c.thrown;
  }
}

TEST(ThrownProp, AHeldBarrelSitsInItsCarryingPose) {
  Scenario s({});
  SceneObject* carrier = s.world().CreateObject("Carrier");
  SceneObject* barrel = s.world().CreateObject("Barrel", carrier);
  auto* tag = barrel->AddBehaviour<ThrowableProp>();
  tag->articlesType = PropType::TankBarrel;
  // The type has to be set first, since InitTagsPos picks the pose by it. The pose is local to the
  // parent; the second prop keeps its default type and stays at the parent's origin.
  tag->InitTagsPos();
  EXPECT_NEAR(glm::distance(barrel->localPosition(), Vec3(4.109298f, 17.20366f, 2.767231f)), 0, 1e-4f);
  SceneObject* pole = s.world().CreateObject("Pole", carrier);
  pole->AddBehaviour<ThrowableProp>()->InitTagsPos();
  EXPECT_EQ(pole->localPosition(), Vec3(0, 0, 0)) << "only the barrel has a carrying pose";
}

}  // namespace
}  // namespace hc::test
