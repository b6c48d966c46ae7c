// Helicopters the crime-level spawner tops up in one pass come in at one road point: they start apart, and
// they keep apart while they fly in on the hero, so none flies inside another.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/helicopter_move.h"
#include "enemies/enemy_spawner.h"
#include "platform/render/camera.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

float Apart(const SceneObject& a, const SceneObject& b) {
  return std::hypot(a.position().x - b.position().x, a.position().z - b.position().z);
}

TEST(HelicopterSpread, HelicoptersSpawnedTogetherStartAndStayApart) {
  Scenario s({.scene = "ArenaScene", .isHulk = true, .frameSeconds = 1.0f / 30});
  ASSERT_TRUE(s.loaded()) << s.error();
  SceneObject* hero = s.SpawnHero(s.world().FindByName("HeroSpawn")->position() + Vec3(0, 1.1f, 0));
  ASSERT_TRUE(hero);
  auto* spawner = s.world().FindObjectOfType<EnemySpawner>();
  ASSERT_TRUE(spawner);
  constexpr int kCount = 5;
  for (auto& level : spawner->enemysInfo.bornEnemyInfo) {
    for (auto& kind : level.bornE) kind.enemyTypeIndex = 0;
    level.bornE[EnemySpawner::kHelicopter].enemyTypeIndex = kCount;
  }
  s.Step(1);  // the spawner starts from crime level 0
  s.RaiseCrimeTo(1);
  auto& list = spawner->enemysInfo.armoredHelicopterList;
  ASSERT_TRUE(s.StepUntil([&] { return list.size() == kCount; }, 10)) << list.size() << " helicopters";
  auto pairsApart = [&](float least) {
    for (size_t i = 0; i < list.size(); ++i)
      for (size_t j = i + 1; j < list.size(); ++j)
        if (Apart(*list[i], *list[j]) < least) return ::testing::AssertionFailure()
                                                  << "helicopters " << i << " and " << j << " are "
                                                  << Apart(*list[i], *list[j]) << " apart";
    return ::testing::AssertionSuccess();
  };
  EXPECT_TRUE(pairsApart(HelicopterMove::kKeepApart * 0.9f)) << "as they come in";
  // Out of the player's view, as every spawn.
  if (Camera* cam = Camera::main(s.world()))
    for (const ObjectRef& h : list) {
      const Vec3 v = cam->WorldToViewportPoint(h->position());
      EXPECT_TRUE(v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) << h->name() << " came in in view";
    }
  // Flown in on the hero and holding round it: still apart, well clear of each other's bodies.
  s.Step(20);
  ASSERT_EQ(list.size(), static_cast<size_t>(kCount));
  EXPECT_TRUE(pairsApart(HelicopterMove::kKeepApart * 0.6f)) << "round the hero";
}

}  // namespace
}  // namespace hc::test
