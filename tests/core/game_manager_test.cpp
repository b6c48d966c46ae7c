/*
 * Exercises the game manager's rules for coins, hit points, experience and crime, its lists of
 * wingmen, enemies and cars, its delayed callbacks and its lifetime. Most tests write starting
 * values into the shared configuration, call one manager method and read the same record back,
 * while broadcasts and log lines show the side effects. The lists hold references that go empty
 * when an object is destroyed, so several tests destroy an object between two calls. The last
 * tests follow the manager across scene changes, where the object is replaced but the
 * configuration stays.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/event_center.h"
#include "core/game_manager.h"
#include "enemies/damageable.h"
#include "platform/log.h"
#include "small_config.h"

namespace hc::test {
namespace {

// Counts the hits a wingman takes instead of the hero.
class WingmanProbe : public Behaviour {
 public:
  int taken = 0;
  int lastDamage = 0;
  HC_FIELDS(WingmanProbe)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int damage) {
    ++taken;
    lastDamage = damage;
  }
};

struct EventCounter {
  int count = 0;
  void On() { ++count; }
};

class GameManagerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Listeners are static and could remain from another test, so they go before the manager is
    // fetched and the game values are reset.
    EventCenter::Clear();
    gm = GameManager::Instance();
    gm->InitGame();
  }
  // The counters registered through Listen are locals of the test bodies and are gone by now, so
  // their callbacks must not stay registered.
  void TearDown() override { EventCenter::Clear(); }
  void Listen(GameEvent code, EventCounter& c) { EventCenter::AddListener(code, EventCallback<>(&c, &EventCounter::On)); }
  GameManager* gm = nullptr;
};

TEST_F(GameManagerTest, SpendingNeedsTheWholeAmount) {
  vars().playerConfig.coin = 49;
  // A negative amount spends. With 49 coins a price of 50 is refused and nothing is taken; with
  // exactly 50 the balance may reach 0.
  EXPECT_FALSE(gm->GetCoin(-50));
  EXPECT_EQ(gm->GetCoin(), 49);
  vars().playerConfig.coin = 50;
  EXPECT_TRUE(gm->GetCoin(-50));
  EXPECT_EQ(gm->GetCoin(), 0);
}

TEST_F(GameManagerTest, EarningAtTheTopOfTheRangeKeepsTheBalanceSaveable) {
  vars().playerConfig.coin = std::numeric_limits<int>::max() - 5;
  EXPECT_TRUE(gm->GetCoin(1000));
  // The sum is held at the largest int. Wrapping round would give a negative balance, which the
  // configuration's checks refuse.
  EXPECT_EQ(gm->GetCoin(), std::numeric_limits<int>::max());
}

TEST_F(GameManagerTest, ALiveWingmanTakesTheHit) {
  SceneObject* wing = world.CreateObject("Wingman");
  auto* probe = wing->AddBehaviour<WingmanProbe>();
  gm->wingmanList.push_back(wing->handle());
  gm->HPChange(3);
  EXPECT_EQ(vars().playerConfig.HP, 100);
  EXPECT_EQ(probe->taken, 1);
  // The wingman is told 1 whatever the size of the hit, here 3, and the hero loses nothing.
  EXPECT_EQ(probe->lastDamage, 1);

  // A wingman that is switched off would receive nothing: the hero takes the hit, and the wingman
  // shields again once it is back.
  wing->SetActive(false);
  gm->HPChange(3);
  EXPECT_EQ(vars().playerConfig.HP, 97);
  EXPECT_EQ(probe->taken, 1);
  wing->SetActive(true);
  gm->HPChange(3);
  EXPECT_EQ(probe->taken, 2);

  // A wingman that is gone shields nobody.
  world.DestroyImmediate(wing);
  gm->HPChange(3);
  // The destroyed wingman's reference is still in the list but empty, so the hero goes from 97 to
  // 94.
  EXPECT_EQ(vars().playerConfig.HP, 94);
}

TEST_F(GameManagerTest, ADeadHeroBroadcastsGameOverOnEveryHit) {
  EventCounter over;
  Listen(GameEvent::GameOver, over);
  LogCapture log;
  vars().playerConfig.HP = 2;
  gm->HPChange(7);
  // 2 - 7 is held at 0 and never goes negative.
  EXPECT_EQ(vars().playerConfig.HP, 0);
  EXPECT_EQ(over.count, 1);
  gm->HPChange(1);
  // The hero was already at 0, so a listener to GameOver has to cope with being called more than
  // once.
  EXPECT_EQ(over.count, 2);
  EXPECT_EQ(log.Count("GameOver"), 2u);
}

TEST_F(GameManagerTest, HealingStopsAtFullHitPoints) {
  vars().playerConfig.HP = 90;
  // A negative change heals: 90 + 25 would be 115 and is cut to 100.
  gm->HPChange(-25);
  EXPECT_EQ(vars().playerConfig.HP, 100);
}

TEST_F(GameManagerTest, OneLevelPerExperienceGain) {
  EventCounter up;
  Listen(GameEvent::LevelUP, up);
  LogCapture log;
  PlayerConfig& p = vars().playerConfig;
  // The first threshold is 10, so 35 leaves 25. That already exceeds the second threshold of 20,
  // but one call raises one level only.
  gm->ExpChange(35);
  EXPECT_EQ(p.PlayerLevel, 1);
  EXPECT_EQ(p.PlayerExp, 25);
  EXPECT_EQ(up.count, 1);
  // A gain of 0 still runs the check: the 25 left over pass the threshold of 20, leaving 5.
  gm->ExpChange(0);
  EXPECT_EQ(p.PlayerLevel, 2);
  EXPECT_EQ(p.PlayerExp, 5);
  EXPECT_EQ(up.count, 2);
  // The last level stays, and each filling of its threshold levels up again.
  gm->ExpChange(25);
  EXPECT_EQ(p.PlayerLevel, 2);
  EXPECT_EQ(p.PlayerExp, 0);
  EXPECT_EQ(up.count, 3);
  EXPECT_EQ(log.Count("升级"), 3u);
}

TEST_F(GameManagerTest, CrimeStopsFullAtTheLastLevel) {
  PlayerConfig& p = vars().playerConfig;
  LogCapture log;
  // The thresholds are 10, 20 and 30: 12 gives level 1 with 2 left, and 2 + 18 then gives level 2.
  gm->CirValeChange(12);
  EXPECT_EQ(p.PlayerCrimeLv, 1);
  EXPECT_EQ(p.PlayerCrimeValue, 2);
  gm->CirValeChange(18);
  EXPECT_EQ(p.PlayerCrimeLv, 2);
  gm->CirValeChange(45);
  EXPECT_EQ(p.PlayerCrimeLv, 2);
  // Unlike experience, crime at the last level is not used up: 45 is cut to the threshold of 30
  // and stays there.
  EXPECT_EQ(p.PlayerCrimeValue, 30);
  gm->CirValeChange(5);
  EXPECT_EQ(p.PlayerCrimeLv, 2);
  EXPECT_EQ(p.PlayerCrimeValue, 30);
  // Four calls, four messages: the two at the full last level are logged as well, though the level
  // no longer rises.
  EXPECT_EQ(log.Count("罪恶值升级"), 4u);
}

TEST_F(GameManagerTest, InitGameResetsOnlyThePerGameValues) {
  PlayerConfig& p = vars().playerConfig;
  p.coin = 70;
  p.HP = 5;
  p.PlayerLevel = 2;
  p.PlayerExp = 3;
  p.PlayerCrimeLv = 1;
  p.PlayerCrimeValue = 4;
  // InitGame copies the mode from the shared configuration, so it has to be set before the call.
  vars().gameType = GameType::SIEGE_GAME;
  gm->InitGame();
  EXPECT_EQ(gm->GameMode, GameType::SIEGE_GAME);
  EXPECT_EQ(p.HP, 100);
  // One sum covers four values that should each be 0, as none of them is expected to be negative.
  EXPECT_EQ(p.PlayerLevel + p.PlayerExp + p.PlayerCrimeLv + p.PlayerCrimeValue, 0);
  EXPECT_EQ(p.coin, 70);
}

// Puts the hero at the origin, so an object's distance can be read straight from the position a
// test gives it.
class PickerTest : public GameManagerTest {
 protected:
  SceneObject* At(const char* name, Vec3 pos) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition(pos);
    return o;
  }
  void SetUp() override {
    GameManagerTest::SetUp();
    gm->Player(At("Hero", {0, 0, 0}));
  }
};

TEST_F(PickerTest, EqualDistancesKeepTheirListOrder) {
  SceneObject* far = At("Far", {0, 0, 9});
  SceneObject* a = At("A", {3, 0, 0});
  SceneObject* b = At("B", {0, 0, -3});
  // The second a is ignored, so the list holds three entries. A and B are both 3 away, and A wins
  // because it was added first.
  for (SceneObject* o : {far, a, b, a}) gm->AddEnemy(o);
  ASSERT_EQ(gm->enemyList.size(), 3u);
  EXPECT_EQ(gm->GetEnemy(), a);
  gm->RemoveEnemy(a);
  EXPECT_EQ(gm->GetEnemy(), b);
}

// Something hurtable with the hit points a test gives it.
struct PickerBody : Behaviour, Damageable {
  int hp = 10;
  HC_FIELDS(PickerBody)
  void BeAttack(int) override {}
  Sequence HideHP() override { co_return; }
  void BloodShow() override {}
  void Die() override {}
  int GetHP() override { return hp; }
};

// A corpse that waits for its removal, an entry that is gone and the mech the hero may board are no
// targets: the picker hands out the nearest enemy still fighting.
TEST_F(PickerTest, GetEnemyPassesOverTheDeadTheGoneAndTheHerosMech) {
  SceneObject* corpse = At("Corpse", {1, 0, 0});
  // Zero hit points mark the corpse as dead although it is the nearest entry.
  corpse->AddBehaviour<PickerBody>()->hp = 0;
  SceneObject* gone = At("Gone", {1.5f, 0, 0});
  SceneObject* mech = At("Mech", {2, 0, 0});
  SceneObject* alive = At("Alive", {3, 0, 0});
  alive->AddBehaviour<PickerBody>();
  for (SceneObject* o : {corpse, gone, mech, alive}) gm->AddEnemy(o);
  gm->IS = mech->handle();
  world.DestroyImmediate(gone);
  EXPECT_EQ(gm->GetEnemy(), alive);
  // Only the destroyed entry is dropped. The corpse and the boarded mech are passed over but keep
  // their places.
  EXPECT_EQ(gm->enemyList.size(), 3u) << "the gone entry left the list";
  gm->IS = ObjectRef();
  // The mech at distance 2 beats the living enemy at 3. It has no PickerBody, so an entry without
  // hit points still counts as a target.
  EXPECT_EQ(gm->GetEnemy(), mech) << "a mech the hero is not beside is a target like any other";
  world.DestroyImmediate(alive);
  world.DestroyImmediate(mech);
  EXPECT_EQ(gm->GetEnemy(), nullptr) << "only a corpse left";
}

TEST_F(PickerTest, GetCarDropsAnEntryThatIsGone) {
  SceneObject* nearest = At("Near", {1, 0, 0});
  SceneObject* next = At("Next", {4, 0, 0});
  gm->AddCar(next);
  gm->AddCar(nearest);
  gm->ArrCarLists();
  world.DestroyImmediate(nearest);
  EXPECT_EQ(gm->GetCar(), next);
  // GetCar cleans the list while it searches, so reading a car also changes carList.
  EXPECT_EQ(gm->carList.size(), 1u);
  world.DestroyImmediate(next);
  EXPECT_EQ(gm->GetCar(), nullptr);
  EXPECT_TRUE(gm->carList.empty());
}

TEST_F(GameManagerTest, DelayedCallbacksRunOnceOnGameTime) {
  int runs = 0;
  gm->DelayInvokeAction([&] { ++runs; }, 2.0f);
  // 19 ticks of 0.1 are 1.9 seconds, short of the 2 asked for. The next five reach 2.4, which
  // leaves room for rounding.
  for (int i = 0; i < 19; ++i) world.Tick(0.1f);
  EXPECT_EQ(runs, 0);
  for (int i = 0; i < 5; ++i) world.Tick(0.1f);
  EXPECT_EQ(runs, 1);
  world.Tick(5.0f);
  EXPECT_EQ(runs, 1);
}

TEST_F(GameManagerTest, DelayedCallbacksDieWithTheManager) {
  int runs = 0;
  gm->DelayInvokeAction([&] { ++runs; }, 0.5f);
  // The callback holds a reference to a local of this test, and one that outlived its manager
  // would change runs in the ticks below.
  world.DestroySceneObjects();
  for (int i = 0; i < 10; ++i) world.Tick(0.1f);
  EXPECT_EQ(runs, 0);
}

TEST_F(GameManagerTest, MissingPoolTemplatesAreLogged) {
  LogCapture log;
  EXPECT_EQ(gm->GetPoolTemplate(PoolGameType::HPCube), nullptr);
  EXPECT_TRUE(log.lines().empty());  // no entries at all: silent
  // An entry without a template and a kind without an entry are logged differently, but each only
  // once the list has entries.
  vars().poolObjectRes.push_back({PoolGameType::Expore, {}});
  EXPECT_EQ(gm->GetPoolTemplate(PoolGameType::Expore), nullptr);
  EXPECT_EQ(gm->GetPoolTemplate(PoolGameType::HPCube), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Plain, "[Manager Vars]中，<Expore>对象为空"));
  EXPECT_TRUE(log.Contains(LogLevel::Plain, "[Manager Vars]中，未提供<HPCube>，列表"));
}

TEST_F(CoreTest, ManagersAreCreatedOnceAndReplacedWhenGone) {
  GameManager* created = GameManager::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->object().name(), "GameManager");
  EXPECT_EQ(GameManager::Instance(), created);
  Handle<GameManager> old(created);
  // The scene's manager goes with its scene; the next access makes a new one.
  world.DestroySceneObjects();
  // The handle notices the destruction, where the raw pointer in created would simply dangle.
  EXPECT_FALSE(old);
  GameManager* again = GameManager::Instance();
  ASSERT_NE(again, nullptr);
  // The old manager's object is gone and the new one is the only root.
  EXPECT_EQ(world.roots().size(), 1u);
}

TEST_F(CoreTest, WhatTheMenuSetsReachesTheGameScenesManager) {
  GameManager* menu = GameManager::Instance();
  // Written to the shared configuration and not to the manager itself, which is how it outlives
  // the menu's manager.
  menu->Vars().gameType = GameType::MISSION_GAME;
  menu->Vars().storyGameLV = 3;
  Handle<GameManager> menuHandle(menu);
  world.DestroySceneObjects();  // the scene change writes the record; the next scene's manager reads it
  ASSERT_FALSE(menuHandle);
  GameManager* game = GameManager::Instance();
  game->InitGame();
  EXPECT_EQ(game->GameMode, GameType::MISSION_GAME);
  EXPECT_EQ(game->Vars().storyGameLV, 3);
}

TEST(GameManagerFind, AnAuthoredManagerIsFoundFirst) {
  // This test does not use CoreTest, so it installs the small configuration itself before the
  // world and the manager exist.
  ManagerVars::ReplaceShared(SmallConfig());
  World world;
  SceneObject* authored = world.CreateObject("SceneManagers");
  auto* gm = authored->AddBehaviour<GameManager>();
  EXPECT_EQ(GameManager::Instance(), gm);
  // A single root proves that Instance adopted the placed manager instead of adding its own.
  EXPECT_EQ(world.roots().size(), 1u);
}

}  // namespace
}  // namespace hc::test
