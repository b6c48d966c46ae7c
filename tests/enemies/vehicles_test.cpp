/*
 * Drives the armoured car, the tank and the helicopter through firing, pausing, damage and
 * destruction, using their real templates. Ground vehicles are mostly made to fire by calling
 * AttackHero, whereas the helicopter attacks by itself as time runs. Hits arrive as the kBeAttack
 * message, which settles hit points, rewards and list membership at once, while the removal of
 * bodies and loose parts needs time to pass. For that reason tests keep handles to whatever they
 * still ask about after a kill. The spawner made in SetUp serves as the owner of the lists; tests
 * enter vehicles there by hand.
 */
#include <gtest/gtest.h>

#include "city/target_marker.h"
#include "enemies/helicopter_move.h"
#include "enemies/armored_car_ctrl.h"
#include "enemies/enemy_squad.h"
#include "enemies/enemy_spawner.h"
#include "enemies/game_tags.h"
#include "enemies/damageable.h"
#include "enemies/tank_ctrl.h"
#include "enemy_fixture.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace hc::test {
namespace {

// The armoured kinds and the helicopter from their real templates, on an open floor with a hero that
// stands still (or is put where a case needs it).
class VehicleTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    SceneObject* floor = world.CreateObject("Floor");
    floor->SetTag(Tags::Ground);
    floor->SetLayer(Layers::FlyFloor);
    floor->SetPosition({0, -0.5f, 0});
    floor->AddBehaviour<BoxCollider>()->size = {200, 1, 200};
    hero = world.CreateObject("Hero");
    hero->SetTag(Tags::Player);
    gm->Player(hero);
    system = world.CreateObject("BornEnemySystem")->AddBehaviour<EnemySpawner>();
  }
  // Find's result is dereferenced unchecked, so templ must name a loaded template, and T must be a
  // behaviour on the clone's root object.
  template <class T>
  T* Spawn(const char* templ, const Vec3& at) {
    SceneObject* o = world.Clone(*Templates::Shared().Find(templ), at, Quat{1, 0, 0, 0});
    return o->GetBehaviour<T>();
  }
  // The hero's hit points lost over `seconds`.
  int LossOver(float seconds) {
    // Taken before time runs. The result is positive for a loss and 0 when nothing hit.
    int hp = player().HP;
    Run(seconds);
    return hp - player().HP;
  }
  SceneObject* hero = nullptr;
  EnemySpawner* system = nullptr;
};

TEST_F(VehicleTest, AnArmouredCarFiresOnlyBetweenThreeAndFiveAway) {
  // Both values are raised so that the hero outlasts the test and the losses can be counted to the
  // end.
  player().defcultHP = player().HP = 100000;
  ArmoredCarCtrl* car = Spawn<ArmoredCarCtrl>("ArmoredCar", {0, 0, 0});
  car->attackRange = {3, 5};  // the kind's own range (the template reaches farther)
  Run(0.1f);
  ASSERT_TRUE(car->attackCtrl) << "the gun is found among the children";
  // Out of range on both sides: the gun stays off and nothing is dealt (the hero never moves, so the
  // car's hunt does not bring it closer in this short time).
  for (float d : {2.9f, 5.1f}) {
    // Measured from the car's present position, since it may have moved during the 0.1 s above.
    // 2.9 and 5.1 lie just outside the range of 3 to 5.
    hero->SetPosition(car->object().position() + Vec3{0, 0, d});
    car->AttackHero(0);
    EXPECT_FALSE(car->attackCtrl->activeSelf()) << d;
    EXPECT_FALSE(car->isAttackingHero) << d;
  }
  // In range: the gun opens fire, and after attackFrequency the burst deals 5 to 10.
  hero->SetPosition(car->object().position() + Vec3{0, 0, 4});
  int hp = player().HP;
  car->AttackHero(0);
  EXPECT_TRUE(car->attackCtrl->activeSelf());
  // The burst lands about 1 s after the call. Stopping at 0.9 s and again at 1.1 s puts it alone
  // into the second span, and subtracting the early loss keeps stray bullets of the first span out
  // of the 5 to 10.
  Run(0.9f);
  int early = hp - player().HP;
  EXPECT_LE(early, 3) << "only stray bullets before the burst lands";
  car->object().SetPosition(hero->position() + Vec3{0, 0, -4});  // keep the range exact
  Run(0.2f);
  int dealt = hp - player().HP;
  EXPECT_GE(dealt - early, 5);
  EXPECT_LE(dealt - early, 10);
}

TEST_F(VehicleTest, APausedGameHoldsTheVehiclesFire) {
  player().defcultHP = player().HP = 100000;
  ArmoredCarCtrl* car = Spawn<ArmoredCarCtrl>("ArmoredCar", {0, 0, 0});
  // Tank and helicopter start well away from the hero and are not in place to fire before the
  // pause begins.
  TankCtrl* tank = Spawn<TankCtrl>("Tank", {30, 0, 0});
  HelicopterMove* heli = Spawn<HelicopterMove>("Helicopter", {-20, 20, 0});
  Run(0.1f);
  gm->GamePause(true);
  hero->SetPosition({0, 0, 4});
  car->AttackHero(0);
  // Brings the tank to 4 from the hero, so that only the pause can hold back its shell.
  tank->object().SetPosition(hero->position() + Vec3{4, 0, 0});
  tank->AttackHero(0);
  int hp = player().HP;
  // Long enough for the car's burst after 1 s and for a shell after 1 s of aiming and 1 s of
  // turning.
  Run(2.5f);
  EXPECT_EQ(player().HP, hp) << "no burst, no shell, no helicopter fire while paused";
  // Rules out that the helicopter kept quiet merely because it was gone.
  EXPECT_TRUE(heli->alive());
  gm->GamePause(false);
  // One loss of any size is enough; which of the three caused it is not told apart.
  EXPECT_GT(LossOver(1), 0) << "they fire again once the game goes on";
}

TEST_F(VehicleTest, ATankShellCostsFiveAndReloads) {
  player().defcultHP = player().HP = 100000;
  TankCtrl* tank = Spawn<TankCtrl>("Tank", {0, 0, 0});
  Run(0.1f);
  // Aim 1 s, turn 1 s, fire, reload 3 s: one shell per 5 s at most.
  auto inRange = [&] { hero->SetPosition(tank->object().position() + Vec3{0, 0, 4}); };
  int hp = player().HP;
  // The hero is put back to 4 away before each call, as the tank can move between them. Calls made
  // during aiming or reloading must not start another shell.
  for (int i = 0; i < 50; ++i) {  // 10 s of attack chances
    inRange();
    tank->AttackHero(0);
    Run(0.2f);
  }
  int dealt = hp - player().HP;
  // Shells are 5 each; the tank carries no machine gun, so nothing else costs hit points.
  EXPECT_EQ(dealt % 5, 0);
  // The first shell comes at about 2 s and the second 5 s later at about 7 s; a third would be due
  // at about 12 s, after the loop. Two shells of 5 make 10.
  EXPECT_EQ(dealt, 10) << "two shells in 10 s";
  SceneObject* muzzle = tank->horPaoKou->Find(TankCtrl::kMuzzle);
  ASSERT_NE(muzzle, nullptr);
  EXPECT_TRUE(muzzle->activeSelf()) << "the muzzle flash played";
  EXPECT_NE(hero->Find(TankCtrl::kHeroExplosion), nullptr) << "the hero carries the cannon's explosion";
}

TEST_F(VehicleTest, DamageLooksFollowTheHitPoints) {
  TankCtrl* tank = Spawn<TankCtrl>("Tank", {0, 0, 0});
  Run(0.1f);
  SceneObject* fx = tank->Expore();
  ASSERT_NE(fx, nullptr);
  ASSERT_EQ(fx->childCount(), 3u);
  EXPECT_EQ(fx->localPosition(), tank->exporePos) << "the effects sit on the body, not beside it";
  int start = tank->HP;
  // At about 35 % both smoke and fire show. The integer division rounds the damage down, so
  // slightly more than 35 % may be left.
  tank->object().SendMessage(kBeAttack, start * 65 / 100);  // 100 % to 35 %
  EXPECT_TRUE(fx->GetChild(ArmoredVehicleEnemy::kSmoke)->activeSelf());
  EXPECT_TRUE(fx->GetChild(ArmoredVehicleEnemy::kFire)->activeSelf());
  EXPECT_FALSE(fx->GetChild(ArmoredVehicleEnemy::kExplosion)->activeSelf());

  ArmoredCarCtrl* car = Spawn<ArmoredCarCtrl>("ArmoredCar", {20, 0, 0});
  Run(0.1f);
  SceneObject* carFx = car->Expore();
  // With about 69 % left only the smoke shows, so the fire's threshold lies below that and the
  // smoke's does not. The damage is worked out from HP before the message changes it.
  car->object().SendMessage(kBeAttack, car->HP * 31 / 100);  // to 69 %
  EXPECT_TRUE(carFx->GetChild(ArmoredVehicleEnemy::kSmoke)->activeSelf());
  EXPECT_FALSE(carFx->GetChild(ArmoredVehicleEnemy::kFire)->activeSelf());
  // Far more than the hit points left: the explosion belongs to the destruction, not to a damage
  // stage.
  car->object().SendMessage(kBeAttack, 100000);
  EXPECT_TRUE(carFx->GetChild(ArmoredVehicleEnemy::kExplosion)->activeSelf());
}

TEST_F(VehicleTest, ATankShotToZeroBreaksApartPaysOnceAndItsPartsGoLater) {
  TankCtrl* tank = Spawn<TankCtrl>("Tank", {0, 0, 0});
  // List entry and SetInfo go together: the tank takes itself off the list of the spawner it was
  // told about.
  system->enemysInfo.tankList.push_back(tank->object().handle());
  tank->SetInfo(system);
  // Registration with the game manager happens as time runs, so the count is read only after this
  // wait.
  Run(0.6f);
  ASSERT_EQ(gm->enemyList.size(), 1u) << "a ground enemy is registered";
  // Copied as handles while the tank exists, since its own list goes with it and the parts outlive
  // it.
  std::vector<ObjectRef> parts(tank->ex);
  ASSERT_EQ(parts.size(), 5u) << "hull, tracks, gun and turret";
  ObjectRef body = tank->object().handle();
  int exp = player().PlayerExp, crime = player().PlayerCrimeValue;

  body->SendMessage(kBeAttack, 100000);
  // A second hit before any time has passed must find the tank already dead; otherwise experience
  // and crime value would be paid twice.
  body->SendMessage(kBeAttack, 100000);  // the same frame: ignored
  EXPECT_EQ(tank->HP, 0);
  EXPECT_EQ(player().PlayerExp - exp, 1 + TankCtrl::kWreckExperience) << "paid once, 2 more than others";
  EXPECT_EQ(player().PlayerCrimeValue - crime, 1);
  EXPECT_TRUE(system->enemysInfo.tankList.empty()) << "it leaves its spawner's list at once";
  EXPECT_TRUE(gm->enemyList.empty());
  for (const ObjectRef& p : parts) {
    ASSERT_TRUE(p);
    // A part still parented to the tank would be destroyed along with it after 0.2 s.
    EXPECT_EQ(p->parent(), nullptr) << p->name() << " is a free object of the scene";
    EXPECT_NE(p->GetBehaviour<Rigidbody>(), nullptr) << p->name();
    EXPECT_NE(p->GetBehaviour<BoxCollider>(), nullptr) << p->name();
  }
  // The tank pointer may still be used here only because no time has run since the kill.
  SceneObject* fx = tank->Expore();
  EXPECT_FALSE(fx->GetChild(ArmoredVehicleEnemy::kSmoke)->activeSelf()) << "the wreck is not left smoking";
  EXPECT_TRUE(fx->GetChild(ArmoredVehicleEnemy::kExplosion)->activeSelf());
  std::vector<Vec3> before;
  for (const ObjectRef& p : parts) before.push_back(p->position());

  Run(0.3f);
  EXPECT_FALSE(body) << "the tank itself goes after 0.2 s";
  Run(1.5f);
  bool moved = false;
  for (size_t i = 0; i < parts.size(); ++i) {
    ASSERT_TRUE(parts[i]);
    // One part moving more than 0.05 is enough, as a part may well come to rest where it broke
    // off.
    moved = moved || Distance(parts[i]->position(), before[i]) > 0.05f;
  }
  EXPECT_TRUE(moved) << "the loose parts tumble";
  EXPECT_EQ(player().PlayerExp - exp, 3) << "nothing more is paid";
  // Adds up to 0.3 + 1.5 + 3.5 = 5.3 s since the break-up, just past the 5 s the parts are kept.
  Run(3.5f);
  for (const ObjectRef& p : parts) EXPECT_FALSE(p) << "the parts are removed 5 s after the break-up";
}

TEST_F(VehicleTest, ATornOffGunLeavesItsTaggedPartsBehind) {
  TankCtrl* tank = Spawn<TankCtrl>("Tank", {0, 0, 0});
  Run(0.1f);
  ObjectRef turret = tank->horPaoKou;
  // The marker has to be on the turret before the break-up; it is what sets this part apart from
  // the hull, which is removed.
  turret->AddBehaviour<TargetMarker>();
  ObjectRef hull = tank->ex[0];
  // Destroys the tank without a damage message, yet HP must end at 0 as after a kill.
  tank->BeAttackTerminates();
  EXPECT_TRUE(tank->isTerminates);
  EXPECT_EQ(tank->HP, 0);
  // One second more than the 5 s after which ordinary parts are gone, so a turret still there has
  // really been kept.
  Run(6);
  EXPECT_TRUE(turret) << "the tagged turret stays in the scene";
  EXPECT_FALSE(hull);
}

TEST_F(VehicleTest, AHelicopterShootsWithinRangeAndVanishesWhenKilled) {
  player().defcultHP = player().HP = 100000;
  HelicopterMove* heli = Spawn<HelicopterMove>("Helicopter", {0, 30, 40});
  // Fixes the range at 30 whatever the template holds, so the distances below fall clearly on
  // either side.
  heli->attackArea = {0, 30};
  system->enemysInfo.armoredHelicopterList.push_back(heli->object().handle());
  heli->SetInfo(system);
  Run(0.1f);
  ASSERT_TRUE(heli->attackCtrl);
  // 50 away: the gun is off and nothing is dealt.
  hero->SetPosition(heli->object().position() + Vec3{0, -30, -40});
  heli->disPlayer = 1000;  // hold it where it is
  // With so wide a height band and so large a distance allowed, the helicopter has no reason to
  // move and the range stays as set.
  heli->plyerHeight = {-1000, 1000};
  // The offset of 30 down and 40 across gives a distance of 50, well outside 30.
  EXPECT_EQ(LossOver(1), 0);
  EXPECT_FALSE(heli->attackCtrl->activeSelf());
  // Within 30: 1 to 3 every 0.2 s (bullets may add a point each).
  hero->SetPosition(heli->object().position() + Vec3{0, -20, -10});
  // The offset of 20 down and 10 across is about 22.4 away. Two seconds hold 10 attacks of 0.2 s;
  // the lower bound asks for only 8 of them at 1 point each, the upper allows 10 at 3 points each.
  int lost = LossOver(2);
  EXPECT_TRUE(heli->attackCtrl->activeSelf());
  EXPECT_GE(lost, 8 * 1);
  EXPECT_LE(lost, 10 * 3);

  ObjectRef body = heli->object().handle();
  int exp = player().PlayerExp;
  body->SendMessage(kBeAttack, 100000);
  body->SendMessage(kBeAttack, 100000);
  // Checked before time runs, so both messages reached the helicopter while it still existed and
  // only the first one paid.
  EXPECT_EQ(player().PlayerExp - exp, 1) << "paid once";
  EXPECT_TRUE(system->enemysInfo.armoredHelicopterList.empty());
  Run(0.05f);
  EXPECT_FALSE(body) << "gone at once";
}

TEST_F(VehicleTest, AHelicopterClimbsAWallInsteadOfEnteringIt) {
  SceneObject* wall = world.CreateObject("Wall");
  wall->SetLayer(Layers::Building);
  // Centred at y = 15 with a height of 30, the wall reaches from the floor to y = 30, and its
  // depth of 2 covers z from 9 to 11.
  wall->SetPosition({0, 15, 10});
  wall->AddBehaviour<BoxCollider>()->size = {40, 30, 2};
  hero->SetPosition({0, 0, 60});
  HelicopterMove* heli = Spawn<HelicopterMove>("Helicopter", {0, 8, 0});
  // The usual height of 5 to 10 lies far below the wall's top, so it has to climb well above that
  // band to pass.
  heli->plyerHeight = {5, 10};
  // 360 ticks make 12 s. The position is checked after each one, since a look at the end alone
  // would not show a flight through the wall.
  for (int i = 0; i < 30 * 12; ++i) {
    world.Tick(1.0f / 30);
    Vec3 p = heli->object().position();
    // Leaves x out, so slipping past the wall's side below its top would fail as well.
    ASSERT_FALSE(p.z > 9 && p.z < 11 && p.y < 30) << "inside the wall at " << p.y;
  }
  EXPECT_GT(heli->object().position().z, 20) << "it went over the wall toward the hero";
}

TEST_F(VehicleTest, AMissionWavesVehiclesLeaveItsListWhenDestroyed) {
  SceneObject* o = world.CreateObject("Mession_02Enemy");
  world.CreateObject("IsBorn", o);
  world.CreateObject("Npc", o);
  SceneObject* spot = world.CreateObject("Spot", o);
  spot->SetPosition({20, 0, 20});
  auto* group = o->AddBehaviour<EnemySquad>();
  group->isMission = true;
  group->carBornTrans = spot->handle();
  ObjectRef car = Templates::Shared().Find("ArmoredCar")->handle();
  ObjectRef tank = Templates::Shared().Find("Tank")->handle();
  // One car and one tank, with no soldiers; at one every 0.2 s both are out within the 0.5 s
  // below.
  group->bornEnemyConfig = {{0, {}, 0}, {1, {car}, 1}, {2, {tank}, 1}};
  Run(0.5f);
  ASSERT_EQ(group->enemyList.size(), 2u);
  // Loops over a copy because each kill takes an entry out of the squad's list, which would
  // invalidate a loop over the list itself. The check follows without any time passing, so the
  // vehicles have to leave within the message.
  for (const ObjectRef& e : std::vector<ObjectRef>(group->enemyList)) e->SendMessage(kBeAttack, 100000);
  EXPECT_TRUE(group->enemyList.empty()) << "destroyed vehicles leave the wave's list at once, as soldiers do";
}

}  // namespace
}  // namespace hc::test
