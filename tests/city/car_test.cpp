/*
 * Hits a traffic car and a pedestrian through the "BeAttack" message and checks what follows:
 * effects, rewards, target lists, switched-off behaviours and delayed removal. No scene file is
 * loaded; each test builds its objects by hand and moves time on in frames of 0.1 s, so a delay is
 * pinned down by one check just before it ends and one just after. The car and pedestrian tests
 * read rewards from vars().playerConfig and targets from the GameManager lists. Two further tests
 * cover the steering buttons, as one running sequence of presses, and the life of a spent shell.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "city/spent_shell.h"
#include "city/car_hull.h"
#include "city/civilian_ctrl.h"
#include "city/steering_buttons.h"
#include "city/traffic_car.h"
#include "core/game_manager.h"
#include "core/small_config.h"
#include "platform/anim/animator.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/pedestrian_crowd.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace hc::test {
namespace {

// A car as the templates build it: the body (driving, agent, frozen rigid body) and its hull (the damage,
// the "Expore" effects smoke, fire, explosion).
class CarTest : public CoreTest {
 protected:
  // The order matters: the effects must be children of the hull in the sequence smoke, fire,
  // explosion, because Effects() reads them by index. All three start switched off, so a true
  // value later can only come from damage.
  void SetUp() override {
    CoreTest::SetUp();
    body = world.CreateObject("Car");
    body->AddBehaviour<OLDTRAFFIC::TrafficCar>();
    body->AddBehaviour<NavMeshAgent>();
    body->AddBehaviour<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
    hull = world.CreateObject("CarBody", body);
    hull->SetTag("Car");
    hull->AddBehaviour<BoxCollider>();
    fx = world.CreateObject("Expore", hull);
    for (const char* n : {"Smoke", "Fire", "Explosion"}) world.CreateObject(n, fx)->SetActive(false);
    car = hull->AddBehaviour<CarHull>();
    car->defcultHP = 100;
    // OnEnable takes the hit points from defcultHP, so it is called by hand after the field is
    // set. A test that changes defcultHP has to call it again.
    car->OnEnable();  // the template's hit points, as when it is cloned in
    gm = GameManager::Instance();
  }
  std::vector<bool> Effects() const {
    return {fx->GetChild(0)->activeSelf(), fx->GetChild(1)->activeSelf(), fx->GetChild(2)->activeSelf()};
  }
  SceneObject* body = nullptr;
  SceneObject* hull = nullptr;
  SceneObject* fx = nullptr;
  CarHull* car = nullptr;
  GameManager* gm = nullptr;
};

// With 100 hit points the three hits leave 50, 35 and 0. Smoke shows at 50, fire joins it at 35
// and the explosion comes at 0; earlier effects stay on. The car still drives at 35 and loses its
// driving and its agent only as a wreck.
TEST_F(CarTest, DamageShowsSmokeThenFireThenExplodesAndThrowsTheBody) {
  world.SendMessage(*hull, "BeAttack", 50);
  EXPECT_EQ(Effects(), (std::vector<bool>{true, false, false}));
  world.SendMessage(*hull, "BeAttack", 15);  // 35 %
  EXPECT_EQ(Effects(), (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(body->GetBehaviour<OLDTRAFFIC::TrafficCar>()->enabled());
  world.SendMessage(*hull, "BeAttack", 35);
  EXPECT_EQ(Effects(), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(body->GetBehaviour<OLDTRAFFIC::TrafficCar>()->enabled());
  EXPECT_FALSE(body->GetBehaviour<NavMeshAgent>()->enabled());
  auto* rb = body->GetBehaviour<Rigidbody>();
  // The body starts with every axis frozen. The wreck has to lift all constraints, or the throw
  // checked below could not move it.
  EXPECT_EQ(rb->constraints.bits, RigidbodyConstraints::None);
  Vec3 before = body->position();
  world.Tick(0.1f);
  EXPECT_GT(body->position().y, before.y) << "the wreck is thrown up";
}

// Hits of 60 take the car from 100 to 40 and then to -20, where it is wrecked. The other three
// hits must neither pay again nor lower the hit points further, so GetHP() stays at -20 and is not
// clamped to 0.
TEST_F(CarTest, AWreckPaysOnceAndIsGoneTwoSecondsLater) {
  for (int i = 0; i < 5; ++i) world.SendMessage(*hull, "BeAttack", 60);
  EXPECT_EQ(vars().playerConfig.PlayerExp, 1);
  EXPECT_EQ(vars().playerConfig.PlayerCrimeValue, 3);
  EXPECT_EQ(car->GetHP(), -20);
  // A handle is kept instead of the pointer because the object is destroyed during the ticks;
  // get() then gives null. The car must still exist after 1.9 s and be gone after 2.1 s.
  ObjectRef wreck = body->handle();
  for (int i = 0; i < 19; ++i) world.Tick(0.1f);
  EXPECT_TRUE(wreck.get());
  for (int i = 0; i < 2; ++i) world.Tick(0.1f);
  EXPECT_FALSE(wreck.get());
}

// Registration in carList waits half a second, so 0.6 s of frames is enough for the first car. The
// clone takes 200 damage against 100 hit points before its delay is over, and the list must stay
// at one entry. Switching the first car off takes it out again.
TEST_F(CarTest, ACarBecomesATargetAfterHalfASecondUnlessWreckedFirst) {
  for (int i = 0; i < 6; ++i) world.Tick(0.1f);
  EXPECT_EQ(gm->carList.size(), 1u);
  SceneObject* second = world.Clone(*body);
  world.SendMessage(*second->Find("CarBody"), "BeAttack", 200);
  for (int i = 0; i < 6; ++i) world.Tick(0.1f);
  EXPECT_EQ(gm->carList.size(), 1u) << "a car wrecked in its first half second is not registered";
  body->SetActive(false);
  EXPECT_TRUE(gm->carList.empty());
}

// With defcultHP at 0 the car counts as already finished: the hit shows no effect and pays
// nothing, so a badly set up template cannot hand out experience. The log capture must exist
// before OnEnable, which writes the error.
TEST_F(CarTest, ACarLeftAtNoHitPointsSaysSoAndIgnoresHits) {
  LogCapture log;
  car->defcultHP = 0;
  car->OnEnable();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CarCtrl.defcultHP is 0"));
  world.SendMessage(*hull, "BeAttack", 50);
  EXPECT_EQ(Effects(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(vars().playerConfig.PlayerExp, 0);
}

// Damage arrives by message or through CarHull::Damage. The BeAttack of the Damageable interface
// leaves the car at 100 even for 1000, so code that holds only a Damageable can read hit points
// but not hurt a car.
TEST_F(CarTest, TheContractsOwnHitDoesNothing) {
  Damageable* contract = car;
  contract->BeAttack(1000);
  EXPECT_EQ(contract->GetHP(), 100);
}

// Of 30 hit points the first hit leaves 20 and pays nothing. The second takes 25 and kills, which
// pays 10 coins, 2 experience and 2 crime; the third must change none of these.
TEST_F(CoreTest, AKilledPedestrianPaysTenCoinsAndCountsDoubleForExperienceAndCrime) {
  int coins = vars().playerConfig.coin;
  SceneObject* p = world.CreateObject("Civilian");
  p->SetTag("Enemy");
  p->AddBehaviour<CapsuleCollider>();
  p->AddBehaviour<PedestrianWalker>();
  auto* npc = p->AddBehaviour<CivilianCtrl>();
  npc->HP = 30;
  npc->OnEnable();
  GameManager* gm = GameManager::Instance();
  EXPECT_EQ(gm->enemyList.size(), 1u);
  world.SendMessage(*p, "BeAttack", 10);
  EXPECT_EQ(npc->GetHP(), 20);
  EXPECT_EQ(vars().playerConfig.coin, coins);
  world.SendMessage(*p, "BeAttack", 25);
  world.SendMessage(*p, "BeAttack", 25);  // the dead are not hurt again
  EXPECT_EQ(vars().playerConfig.coin, coins + 10);
  EXPECT_EQ(vars().playerConfig.PlayerExp, 2);
  EXPECT_EQ(vars().playerConfig.PlayerCrimeValue, 2);
  // Death stops the walk, switches off the collider and clears the target list at once, while the
  // body itself stays for about 2.5 s: present after 2.4 s, gone after 2.6 s.
  EXPECT_FALSE(p->GetBehaviour<PedestrianWalker>()->enabled());
  EXPECT_FALSE(p->GetBehaviour<CapsuleCollider>()->enabled());
  EXPECT_TRUE(gm->enemyList.empty());
  ObjectRef body = p->handle();
  for (int i = 0; i < 24; ++i) world.Tick(0.1f);
  EXPECT_TRUE(body.get());
  for (int i = 0; i < 2; ++i) world.Tick(0.1f);
  EXPECT_FALSE(body.get());
}

// Being switched off starts a removal too, without a kill. The delay has to run on although the
// object is inactive, and 2.6 s covers it.
TEST_F(CoreTest, APedestrianSwitchedOffIsRemoved) {
  SceneObject* p = world.CreateObject("Civilian");
  p->AddBehaviour<CivilianCtrl>();
  ObjectRef ref = p->handle();
  p->SetActive(false);
  for (int i = 0; i < 26; ++i) world.Tick(0.1f);
  EXPECT_FALSE(ref.get());
}

// The rows are one continuous sequence, each starting from the axes the row before left. A held
// button moves its axis by 1 per second: up for 0.4 s gives 0.4, then down for 0.2 s brings it
// back to 0.2. With no button held an axis returns at 5 per second and stops at 0 without
// overshooting.
TEST(SteeringButtons, PressReleaseAndSettle) {
  // A 0 in down, up or exit means no such event in that row. Events come before the frames, so a
  // row with 0 seconds checks the effect of the event alone.
  struct Step { const char* what; int down, up, exit; float seconds; float h, v; };
  // Frames of 0.1 s.
  const Step steps[] = {
      {"hold left 0.5 s", SteeringButtons::kLeft, 0, 0, 0.5f, -0.5f, 0},
      {"release left springs right", 0, SteeringButtons::kLeft, 0, 0, 0.4f, 0},
      {"and settles straight at 5 per second", 0, 0, 0, 0.1f, 0, 0},
      {"right", SteeringButtons::kRight, 0, 0, 0.3f, 0.3f, 0},
      {"hold up as well", SteeringButtons::kUp, 0, 0, 0.4f, 0.7f, 0.4f},
      {"down excludes up", SteeringButtons::kDown, 0, 0, 0.2f, 0.9f, 0.2f},
      {"leaving a button clears it only", 0, 0, SteeringButtons::kDown, 0.1f, 1.0f, 0},
      {"left excludes right", SteeringButtons::kLeft, 0, 0, 0.5f, 0.5f, 0},
  };
  World w;
  auto* pad = w.CreateObject("Pad")->AddBehaviour<SteeringButtons>();
  for (const Step& s : steps) {
    if (s.down) pad->OnPointDown(s.down);
    if (s.up) pad->OnPointUP(s.up);
    if (s.exit) pad->OnPointExit(s.exit);
    // The small margin absorbs rounding in the summed t. Without it 0.5 s could run a sixth frame
    // and shift the axis by 0.1.
    for (float t = 0; t < s.seconds - 1e-4f; t += 0.1f) w.Tick(0.1f);
    EXPECT_NEAR(pad->horizontalInput, s.h, 1e-4) << s.what;
    EXPECT_NEAR(pad->verticalInput, s.v, 1e-4) << s.what;
  }
}

TEST(SpentShell, RemovesItselfTwoSecondsAfterCreation) {
  World w;
  SceneObject* b = w.CreateObject("Shell");
  b->AddBehaviour<SpentShell>();
  ObjectRef ref = b->handle();
  for (int i = 0; i < 19; ++i) w.Tick(0.1f);
  EXPECT_TRUE(ref.get());
  for (int i = 0; i < 2; ++i) w.Tick(0.1f);
  EXPECT_FALSE(ref.get());
}

}  // namespace
}  // namespace hc::test
