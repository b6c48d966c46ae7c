// The helicopter the crime level sends comes in on the hero and hovers low enough over it for the view to
// take it in: turned up at it (the drag a player makes), the crosshair locks it, and the gun hero shoots it
// down with its gun and rockets.
#include <gtest/gtest.h>

#include <cmath>

#include "core/feature_tally.h"
#include "enemies/enemy_spawner.h"
#include "enemies/helicopter_move.h"
#include "hero/camera_follow_target.h"
#include "platform/render/camera.h"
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

// The view dragged round and up, a little each frame, until the crosshair locks the helicopter.
bool LockOn(Scenario& s, SceneObject& target, float seconds) {
  auto* view = s.world().FindObjectOfType<CameraFollowTarget>();
  if (!view) return false;
  return s.StepUntil(
      [&] {
        if (s.gm().outPos.get() == &target) return true;
        const Vec3 f = view->object().forward();
        const Vec3 to = target.position() - view->object().position();
        const float yaw = std::atan2(to.x, to.z) - std::atan2(f.x, f.z);
        const float wrapped = std::atan2(std::sin(yaw), std::cos(yaw)) * 57.3f;
        view->CameraRotate(std::clamp(wrapped, -3.0f, 3.0f) * 3, 3);
        return false;
      },
      seconds);
}

TEST(HelicopterKill, TheGunHeroLocksAHoveringHelicopterAndShootsItDown) {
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
  EXPECT_GE(above, heli->plyerHeight.x - 1);
  EXPECT_LE(above, heli->plyerHeight.y + 1);
  const bool locked = LockOn(s, *ref, 6);
  Camera* cam = Camera::main(s.world());
  const Vec3 v = cam->WorldToViewportPoint(ref->position());
  ASSERT_TRUE(locked) << "the crosshair never locked the helicopter " << above << " above; in view at " << v.x << ", "
                      << v.y << ", " << v.z << " fov " << cam->fieldOfView << " pitch "
                      << cam->object().eulerAngles().x << " flat "
                      << std::hypot(ref->position().x - hero->position().x, ref->position().z - hero->position().z);
  const bool down = s.StepUntil([&] {
    if (ref) LockOn(s, *ref, 0);
    return !ref || heli->HP <= 0;
  }, 20);
  EXPECT_TRUE(down) << "it still has " << (ref ? heli->HP : 0) << " HP";
  EXPECT_GT(s.world().Service<FeatureTally>().count("rocketSalvo"), 0) << "rockets went after it";
}

}  // namespace
}  // namespace hc::test
