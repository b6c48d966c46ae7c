#include <gtest/gtest.h>

#include "enemies/exploding_projectile.h"
#include "enemies/game_tags.h"
#include "enemies/projectile_actor.h"
#include "enemy_fixture.h"
#include "platform/physics/collider.h"

namespace hc::test {
namespace {

class DamageProbe : public Behaviour {
 public:
  std::vector<int> hits;
  HC_FIELDS(DamageProbe)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int v) { hits.push_back(v); }
};

class GunTest : public EnemyTest {
 protected:
  // A gun at the origin firing the real enemy bullet along +z.
  projectileActor* MakeGun(bool isPlayer = false, int fitPower = 0) {
    SceneObject* o = world.CreateObject("Gun");
    o->SetPosition({0, 1, 0});
    auto* gun = o->AddBehaviour<projectileActor>();
    projectile k;
    k.bombTemplate = Templates::Shared().Find("EnemyBullet")->handle();
    k.muzzleflare = Templates::Shared().Find("MuzzleFlash")->handle();
    k.min = k.max = 1000;  // 60 units per second
    k.rapidFire = true;
    k.rapidFireCooldown = 0.1f;
    gun->bombList = {k, k, k};
    gun->spawnLocator = gun->spawnLocatorMuzzleFlare = o->handle();
    gun->isPlayer = isPlayer;
    gun->fitPower = fitPower;
    return gun;
  }
  SceneObject* Wall(const char* name, const char* tag, float z, bool trigger = false) {
    SceneObject* o = world.CreateObject(name);
    o->SetTag(tag);
    o->SetPosition({0, 1, z});
    auto* box = o->AddBehaviour<BoxCollider>();
    box->size = {2, 2, 0.2f};
    box->isTrigger = trigger;
    return o;
  }
  int Bullets() {
    int n = 0;
    for (SceneObject* r : world.roots()) n += r->GetBehaviour<ExplodingProjectile>() && !r->pendingDestroy() ? 1 : 0;
    return n;
  }
};

TEST_F(GunTest, RapidFireWaitsForTheCooldownWhileFiringIsOn) {
  projectileActor* gun = MakeGun();
  gun->FireStart();
  EXPECT_EQ(Bullets(), 1) << "FireStart shoots at once";
  Run(1.0f, 0.02f);
  // One shot per cooldown (the first frame after 0.1 s), so about ten a second.
  EXPECT_GE(Bullets(), 9);
  EXPECT_LE(Bullets(), 11);
  gun->FireEnd();
  int before = Bullets();
  Run(0.5f, 0.02f);
  EXPECT_LE(Bullets(), before) << "no shots after FireEnd";
  EXPECT_EQ(gun->firingTimer, 0);

  Run(2.1f, 0.02f);
  EXPECT_EQ(Bullets(), 0) << "bullets live 2 s";

  gm->GamePause(true);
  gun->FireStart();
  Run(0.5f, 0.02f);
  EXPECT_EQ(Bullets(), 0) << "an enemy gun holds fire while the game is paused";
  gm->GamePause(false);
  Run(0.15f, 0.02f);
  EXPECT_GE(Bullets(), 1) << "and fires again once it is not";
}

TEST_F(GunTest, SwitchWrapsAndSalvoSlotsSpreadAlmostSymmetrically) {
  projectileActor* gun = MakeGun();
  struct Case { int from, step, to; };
  for (Case c : {Case{0, -1, 2}, Case{2, 1, 0}, Case{1, 1, 2}, Case{1, -1, 0}}) {
    gun->bombType = c.from;
    gun->Switch(c.step);
    EXPECT_EQ(gun->bombType, c.to) << c.from << " + " << c.step;
  }
  std::vector<int> ten, nine;
  for (int i = 2; i <= 11; ++i) ten.push_back(projectileActor::SalvoSlot(i, 10));
  for (int i = 2; i <= 10; ++i) nine.push_back(projectileActor::SalvoSlot(i, 9));
  EXPECT_EQ(ten, (std::vector<int>{-4, -3, -2, -1, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(nine, (std::vector<int>{-2, -1, 0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(GunTest, AMissileSalvoFliesAtItsTargetAndThenCallsBack) {
  projectileActor* gun = MakeGun(true);
  gun->bombList[0].bombTemplate = Templates::Shared().Find("EnemyMissile")->handle();
  gun->bombList[0].rapidFire = false;
  gun->FeiDanCount = 4;
  SceneObject* target = Wall("Tank", Tags::Enemy, 30, true);
  target->GetBehaviour<BoxCollider>()->size = {8, 8, 2};  // a vehicle's hull
  auto* probe = target->AddBehaviour<DamageProbe>();
  int calls = 0;
  gun->FireFeiDanStart(target, [&] { ++calls; });
  EXPECT_EQ(Bullets(), 4) << "the whole salvo leaves at once";
  Run(0.25f, 0.02f);
  EXPECT_EQ(calls, 0);
  Run(0.1f, 0.02f);
  EXPECT_EQ(calls, 1) << "the action follows 0.3 s after the salvo";
  Run(1.5f, 0.02f);
  EXPECT_FALSE(probe->hits.empty()) << "steered onto the target";
  for (int v : probe->hits) EXPECT_EQ(v, 1);
}

struct SweepCase {
  const char* name;
  bool isPlayer;
  int fitPower;
  int fitIndex;
  int heroLoss;              // hit points the hero loses
  std::vector<int> enemyHits;  // damage each of the two enemies in the path takes
};

class BulletSweep : public GunTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(BulletSweep, HurtsWhatItCrosses) {
  const SweepCase& c = GetParam();
  // Hero at 3, two enemies at 6 and 9 (thin trigger volumes, as a soldier's hit box), ground wall at 14.
  Wall("Hero", Tags::Player, 3, true);
  auto* e1 = Wall("EnemyA", Tags::Enemy, 6, true)->AddBehaviour<DamageProbe>();
  auto* e2 = Wall("EnemyB", Tags::Enemy, 9, true)->AddBehaviour<DamageProbe>();
  Wall("Floor", Tags::Ground, 14);
  projectileActor* gun = MakeGun(c.isPlayer, c.fitPower);
  gun->Fire();
  for (SceneObject* r : world.roots())
    if (auto* b = r->GetBehaviour<ExplodingProjectile>()) b->fitIndex = c.fitIndex;
  int hp = player().HP;
  Run(0.5f, 0.02f);
  EXPECT_EQ(hp - player().HP, c.heroLoss);
  std::vector<int> hits = e1->hits;
  hits.insert(hits.end(), e2->hits.begin(), e2->hits.end());
  EXPECT_EQ(hits, c.enemyHits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BulletSweep,
    ::testing::Values(
        // An enemy bullet costs the hero 1 and stops there.
        SweepCase{"EnemyBulletHitsHero", false, 0, 0, 1, {}},
        // A hero bullet does not hurt the hero; it stops at the first thing it meets.
        SweepCase{"HeroBulletSparesHero", true, 10, 0, 0, {}},
        // A bullet that passes through everything but the ground hurts every target on its way.
        SweepCase{"PiercingHeroBullet", true, 10, -1, 0, {11, 11}},
        SweepCase{"PiercingEnemyBullet", false, 0, -1, 1, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hc::test
