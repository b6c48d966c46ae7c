// The helicopter the crime level sends comes in on the hero, hovers in its band over it within its gun's
// reach, and the gun hero, its crosshair on it, brings it down with the gun and the rockets.
#include <gtest/gtest.h>

#include <cmath>

#include "core/feature_tally.h"
#include "enemies/enemy_spawner.h"
#include "enemies/helicopter_move.h"
#include "ui/targeting_overlay.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

// One helicopter at every crime level, nothing else.
HelicopterMove* CallHelicopter(Scenario& s) {
  auto* spawner = s.world().FindObjectOfType<EnemySpawner>();
  if (!spawner) return nullptr;
  for (auto& level : spawner->enemysInfo.bornEnemyInfo) {
    for (auto& kind : level.bornE) kind.enemyTypeIndex = 0;
    level.bornE[EnemySpawner::kHelicopter].enemyTypeIndex = 1;
  }
  s.Step(1);
  s.RaiseCrimeTo(3);
  auto& list = spawner->enemysInfo.armoredHelicopterList;
  if (!s.StepUntil([&] { return !list.empty(); }, 10)) return nullptr;
  return list[0]->GetBehaviour<HelicopterMove>();
}

TEST(HelicopterKill, TheGunHeroShootsDownTheHelicopterTheCrimeLevelSends) {
  Scenario s({.scene = "GameScene", .isHulk = false, .frameSeconds = 1.0f / 30});
  ASSERT_TRUE(s.loaded()) << s.error();
  SceneObject* hero = s.Hero();
  ASSERT_TRUE(hero);
  HelicopterMove* heli = CallHelicopter(s);
  ASSERT_TRUE(heli) << "crime level 3 sends no helicopter";
  ObjectRef ref = heli->object().handle();
  ASSERT_TRUE(s.StepUntil([&] { return std::hypot(ref->position().x - hero->position().x,
                                                   ref->position().z - hero->position().z) < heli->disPlayer + 4; }, 40))
      << "it never came to the hero";
  s.Step(3);
  const float above = ref->position().y - hero->position().y;
  EXPECT_GE(above, heli->plyerHeight.x - 1) << "it hovers in its band over the hero";
  EXPECT_LE(above, heli->plyerHeight.y + 1);
  EXPECT_LT(Distance(ref->position(), hero->position()), heli->attackArea.y) << "within its gun's reach";
  // Held under the crosshair (the lock the view gives when turned on it): the gun and the rockets go after it.
  for (TargetingOverlay* overlay : s.world().FindObjectsOfType<TargetingOverlay>()) overlay->SetEnabled(false);
  const bool down = s.StepUntil([&] {
    if (ref) s.gm().outPos = ref;
    return !ref || heli->HP <= 0;
  }, 20);
  EXPECT_TRUE(down) << "it still has " << (ref ? heli->HP : 0) << " HP";
  EXPECT_GT(s.world().Service<FeatureTally>().count("rocketSalvo"), 0) << "rockets went after it";
}

}  // namespace
}  // namespace hc::test
