/*
 * Takes objects from the shared pool by kind, hands them back and counts them, both in the pool's
 * queue and as children of the pool's own object. The fixture registers a small template and maps
 * one kind to it; asking for a kind that has no template gives the failure case. Clones are made
 * ten at a time, so the expected counts follow from ten minus what was taken.
 */
#include <gtest/gtest.h>

#include "core/scene_object_pool.h"
#include "platform/content.h"
#include "platform/log.h"
#include "small_config.h"

namespace hc::test {
namespace {

class PoolTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The shared templates outlive a single test, so the template is added only if an earlier test
    // has not done so.
    if (!Templates::Shared().Find("PoolTestSpark"))
      Templates::Shared().AddFromJson(R"({"objects": [{"name": "PoolTestSpark", "children": [{"name": "Glow"}]}]})"_json,
                                      "pool_test.json");
    // The base SetUp has just replaced the shared configuration, so this entry must come after it
    // and is needed again for each test.
    vars().poolObjectRes.push_back({PoolGameType::SoldierAtkPlayerEffect, Templates::Shared().Find("PoolTestSpark")->handle()});
    pool = SceneObjectPool::Instance();
  }
  SceneObjectPool* pool = nullptr;
};

TEST_F(PoolTest, RequestsAreServedFromBatchesOfTen) {
  SceneObject* first = pool->GetObjectInPool(PoolGameType::SoldierAtkPlayerEffect);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->parent(), &pool->object());
  EXPECT_EQ(pool->PooledCount(PoolGameType::SoldierAtkPlayerEffect), 9u);
  for (int i = 0; i < 9; ++i) pool->GetObjectInPool(PoolGameType::SoldierAtkPlayerEffect);
  EXPECT_EQ(pool->object().childCount(), 10u);
  pool->GetObjectInPool(PoolGameType::SoldierAtkPlayerEffect);  // the eleventh fills a second batch
  EXPECT_EQ(pool->object().childCount(), 20u);
  EXPECT_EQ(pool->PooledCount(PoolGameType::SoldierAtkPlayerEffect), 9u);
}

TEST_F(PoolTest, ReturnedObjectsGoToTheBackInactive) {
  SceneObject* a = pool->GetObjectInPool(PoolGameType::SoldierAtkPlayerEffect);
  a->SetActive(true);
  pool->AddPoolObject(PoolGameType::SoldierAtkPlayerEffect, a);
  EXPECT_FALSE(a->activeSelf());
  SceneObject* last = nullptr;
  // Nine clones of the first batch still wait ahead of the returned one: nine takes use them up
  // and the tenth gives it back.
  for (int i = 0; i < 10; ++i) last = pool->GetObjectInPool(PoolGameType::SoldierAtkPlayerEffect);
  EXPECT_EQ(last, a);

  // A kind never asked for keeps nothing, but the object is still switched off.
  SceneObject* stray = world.CreateObject("Stray");
  pool->AddPoolObject(PoolGameType::AirAtkPlayerEffect, stray);
  EXPECT_FALSE(stray->activeSelf());
  EXPECT_EQ(pool->PooledCount(PoolGameType::AirAtkPlayerEffect), 0u);
}

TEST_F(PoolTest, AKindWithoutTemplateWarnsPerCloneAndYieldsNothing) {
  LogCapture log;
  EXPECT_EQ(pool->GetObjectInPool(PoolGameType::TruckAtkPlayerEffect), nullptr);
  // One request tries to fill a batch of ten, and each failed clone warns, hence ten messages.
  EXPECT_EQ(log.Count("对象[TruckAtkPlayerEffect]为空"), 10u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "对象[TruckAtkPlayerEffect]为空"));
}

TEST_F(PoolTest, ThePoolSurvivesSceneLoads) {
  pool->GetObjectInPool(PoolGameType::SoldierAtkPlayerEffect);
  world.DestroySceneObjects();
  EXPECT_EQ(SceneObjectPool::Instance(), pool);
  EXPECT_EQ(pool->PooledCount(PoolGameType::SoldierAtkPlayerEffect), 9u);
  // A second pool in the next scene gives way to the first.
  SceneObject* dup = world.CreateObject("ScenePool");
  dup->AddBehaviour<SceneObjectPool>();
  world.Tick(0.02f);
  EXPECT_EQ(SceneObjectPool::Instance(), pool);
  EXPECT_EQ(world.FindByName("ScenePool"), nullptr);
}

}  // namespace
}  // namespace hc::test
