#include <gtest/gtest.h>

#include "core/pooled_clone.h"
#include "core/scene_object_pool.h"
#include "enemies/exploding_projectile.h"
#include "enemies/game_tags.h"
#include "enemies/gun.h"
#include "enemy_fixture.h"
#include "heap_count.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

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
  Gun* MakeGun(bool isPlayer = false, int attackPower = 0) {
    SceneObject* o = world.CreateObject("Gun");
    o->SetPosition({0, 1, 0});
    auto* gun = o->AddBehaviour<Gun>();
    Ammunition k;
    k.bombTemplate = Templates::Shared().Find("EnemyBullet")->handle();
    k.muzzleflare = Templates::Shared().Find("MuzzleFlash")->handle();
    k.min = k.max = 1000;  // 60 units per second
    k.rapidFire = true;
    k.rapidFireCooldown = 0.1f;
    gun->bombList = {k, k, k};
    gun->spawnLocator = gun->spawnLocatorMuzzleFlare = o->handle();
    gun->isPlayer = isPlayer;
    gun->attackPower = attackPower;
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
  Gun* gun = MakeGun();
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
  Gun* gun = MakeGun();
  struct Case { int from, step, to; };
  for (Case c : {Case{0, -1, 2}, Case{2, 1, 0}, Case{1, 1, 2}, Case{1, -1, 0}}) {
    gun->bombType = c.from;
    gun->Switch(c.step);
    EXPECT_EQ(gun->bombType, c.to) << c.from << " + " << c.step;
  }
  std::vector<int> ten, nine;
  for (int i = 2; i <= 11; ++i) ten.push_back(Gun::SalvoSlot(i, 10));
  for (int i = 2; i <= 10; ++i) nine.push_back(Gun::SalvoSlot(i, 9));
  EXPECT_EQ(ten, (std::vector<int>{-4, -3, -2, -1, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(nine, (std::vector<int>{-2, -1, 0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(GunTest, AMissileSalvoFliesAtItsTargetAndThenCallsBack) {
  Gun* gun = MakeGun(true);
  gun->bombList[0].bombTemplate = Templates::Shared().Find("EnemyMissile")->handle();
  gun->bombList[0].rapidFire = false;
  gun->MissileCount = 4;
  SceneObject* target = Wall("Tank", Tags::Enemy, 30, true);
  target->GetBehaviour<BoxCollider>()->size = {8, 8, 2};  // a vehicle's hull
  auto* probe = target->AddBehaviour<DamageProbe>();
  int calls = 0;
  gun->FireMissileSalvoStart(target, [&] { ++calls; });
  EXPECT_EQ(Bullets(), 4) << "the whole salvo leaves at once";
  Run(0.25f, 0.02f);
  EXPECT_EQ(calls, 0);
  Run(0.1f, 0.02f);
  EXPECT_EQ(calls, 1) << "the action follows 0.3 s after the salvo";
  Run(1.5f, 0.02f);
  EXPECT_FALSE(probe->hits.empty()) << "steered onto the target";
  for (int v : probe->hits) EXPECT_EQ(v, 1);
}

// The gun's bullets, flashes and impacts come from the pool: a clone used many times over must fly, hit and
// end exactly as a fresh one, carry nothing over from its last flight, and the pool must stop growing once
// it holds as many clones as are out at once.
class PooledShotTest : public GunTest {
 protected:
  const SceneObject& Tpl(const char* name) { return *Templates::Shared().Find(name); }
  SceneObjectPool& pool() { return *SceneObjectPool::Instance(); }
  std::vector<ExplodingProjectile*> Flying() {
    std::vector<ExplodingProjectile*> out;
    for (SceneObject* r : world.roots())
      if (auto* b = r->GetBehaviour<ExplodingProjectile>(); b && !b->ended()) out.push_back(b);
    return out;
  }
};

TEST_F(PooledShotTest, AReusedBulletHitsAndEndsAsAFreshOne) {
  auto* probe = Wall("Enemy", Tags::Enemy, 6, true)->AddBehaviour<DamageProbe>();
  Wall("Floor", Tags::Ground, 14);
  Gun* gun = MakeGun(true, 10);
  gun->bombList[0].rapidFire = false;
  const int kShots = 30;
  for (int i = 0; i < kShots; ++i) {
    gun->Fire();
    std::vector<ExplodingProjectile*> flying = Flying();
    ASSERT_EQ(flying.size(), 1u) << "shot " << i;
    ExplodingProjectile* b = flying[0];
    // A clone handed out again starts its flight from the gun, as a fresh one: no parent, age 0, pushed along
    // the gun's forward axis only, whatever it carried when it last ended.
    EXPECT_EQ(b->object().parent(), nullptr);
    EXPECT_EQ(b->timer, 0);
    EXPECT_TRUE(b->isPlayer);
    EXPECT_EQ(b->attackPower, 10);
    EXPECT_EQ(b->attackIndex, 0);
    EXPECT_NEAR(glm::distance(b->object().position(), Vec3(0, 1, 0)), 0, 1e-4f);
    b->attackIndex = i % 2 == 0 ? 0 : 5;  // a field changed in flight must not outlive the flight
    Run(0.3f, 0.02f);
    ASSERT_EQ(probe->hits.size(), size_t(i + 1)) << "shot " << i << " hit once";
    EXPECT_EQ(probe->hits.back(), 11);
  }
  EXPECT_LE(pool().MadeCount(Tpl("EnemyBullet")), 2u) << "one bullet is out at a time";
  EXPECT_LE(pool().MadeCount(Tpl("BulletImpact")), 3u);
  EXPECT_LE(pool().MadeCount(Tpl("MuzzleFlash")), 3u);

  // A bullet that meets nothing lives its 2 s, then waits in the pool, switched off and under the pool.
  gun->object().SetRotation(QuatFromEuler({0, 180, 0}));
  gun->Fire();
  ASSERT_EQ(Flying().size(), 1u);
  ObjectRef stray = Flying()[0]->object().handle();
  world.Tick(0.02f);
  Rigidbody* body = stray->GetBehaviour<Rigidbody>();
  EXPECT_LT(body->velocity().z, -1) << "the push of this shot alone, backwards";
  EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
  Run(1.86f, 0.02f);
  EXPECT_TRUE(stray->activeSelf());
  Run(0.2f, 0.02f);
  EXPECT_FALSE(stray->activeSelf());
  EXPECT_EQ(stray->parent(), &pool().object());
  EXPECT_EQ(pool().ShelvedCount(Tpl("EnemyBullet")), pool().MadeCount(Tpl("EnemyBullet")));
}

TEST_F(PooledShotTest, APelletFromAUsedCloneHasTheTemplatesSideAndDamage) {
  Gun* heroGun = MakeGun(true, 25);
  heroGun->object().SetRotation(QuatFromEuler({0, 180, 0}));
  heroGun->Fire();
  heroGun->Fire();
  Run(2.2f, 0.02f);  // the hero's two bullets end and go back
  ASSERT_EQ(Flying().size(), 0u);
  ASSERT_EQ(pool().ShelvedCount(Tpl("EnemyBullet")), 2u);

  Gun* shotgun = MakeGun(false, 7);
  SceneObject* locator = world.CreateObject("Pellet", &shotgun->object());
  shotgun->shotgunLocator = {locator->handle()};
  shotgun->bombList[0].shotgunBehavior = true;
  shotgun->bombList[0].shotgunPellets = 1;
  shotgun->Fire();
  std::vector<ExplodingProjectile*> flying = Flying();
  ASSERT_EQ(flying.size(), 2u);
  EXPECT_EQ(pool().MadeCount(Tpl("EnemyBullet")), 2u) << "both are the hero's used clones";
  const auto* tpl = Tpl("EnemyBullet").GetBehaviour<ExplodingProjectile>();
  int fromGun = 0, pellets = 0;
  for (ExplodingProjectile* b : flying) {
    if (b->attackPower == 7 && !b->isPlayer) ++fromGun;
    else if (b->attackPower == tpl->attackPower && b->isPlayer == tpl->isPlayer) ++pellets;
  }
  EXPECT_EQ(fromGun, 1) << "the gun's own bullet takes the gun's side and damage";
  EXPECT_EQ(pellets, 1) << "a pellet keeps the template's, not what the hero's bullet had";
}

TEST_F(PooledShotTest, ALongFightKeepsThePoolAtASteadySize) {
  DamageProbe* probe = Wall("Enemy", Tags::Enemy, 6, true)->AddBehaviour<DamageProbe>();
  probe->hits.reserve(1000);  // the probe's own list is no allocation of the shots
  Wall("Floor", Tags::Ground, 14);
  Gun* gun = MakeGun(true, 0);
  gun->FireStart();  // ten shots a second
  Run(4, 1.0f / 30);
  const size_t bullets = pool().MadeCount(Tpl("EnemyBullet"));
  const size_t impacts = pool().MadeCount(Tpl("BulletImpact"));
  const size_t flashes = pool().MadeCount(Tpl("MuzzleFlash"));
  EXPECT_GT(bullets, 0u);
  EXPECT_GT(impacts, 0u);
  const size_t objects = world.objectCount();
  Run(20, 1.0f / 30);
  EXPECT_EQ(pool().MadeCount(Tpl("EnemyBullet")), bullets);
  EXPECT_EQ(pool().MadeCount(Tpl("BulletImpact")), impacts);
  EXPECT_EQ(pool().MadeCount(Tpl("MuzzleFlash")), flashes);
  EXPECT_LE(world.objectCount(), objects + 2) << "nothing piles up in the scene either";
  // With the shelves full (and the sounds' voice tables grown to what plays at once), shots are taken,
  // fly, hit and go back without a heap allocation, Bullet's collision objects included. The record of
  // sounds played is emptied first, keeping its room, as it is once it has grown to its size.
  world.Service<AudioSystem>().silent()->ClearRecords();
  const long long heap = HeapAllocations(), blocks = BulletBlocks();
  Run(10, 1.0f / 30);
  EXPECT_EQ(HeapAllocations() - heap, 0);
  EXPECT_GT(BulletBlocks() - blocks, 100) << "Bullet's blocks come from the physics' lists";
  EXPECT_GT(probe->hits.size(), 100u);
  gun->FireEnd();
  Run(2.5f, 1.0f / 30);
  EXPECT_EQ(pool().ShelvedCount(Tpl("EnemyBullet")), bullets) << "all back once the firing stops";
  EXPECT_EQ(pool().ShelvedCount(Tpl("BulletImpact")), impacts);
  EXPECT_EQ(pool().ShelvedCount(Tpl("MuzzleFlash")), flashes);
}

struct SweepCase {
  const char* name;
  bool isPlayer;
  int attackPower;
  int attackIndex;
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
  Gun* gun = MakeGun(c.isPlayer, c.attackPower);
  gun->Fire();
  for (SceneObject* r : world.roots())
    if (auto* b = r->GetBehaviour<ExplodingProjectile>()) b->attackIndex = c.attackIndex;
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
