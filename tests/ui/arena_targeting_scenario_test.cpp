// The gun hero in the test arena with the targeting overlay: the crosshair locks the nearest living soldier
// in the lock box, lets go of one that dies or is gone, and the kill pays experience and crime.
#include <gtest/gtest.h>

#include "enemies/damageable.h"
#include "platform/render/camera.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

int HitPoints(SceneObject* o) {
  Damageable* body = o ? o->GetBehaviourInChildren<Damageable>() : nullptr;
  return body ? body->GetHP() : 0;
}

TEST(ArenaTargeting, LocksTheNearestLivingSoldierAndDropsTheDeadAndTheGone) {
  Scenario s({.scene = "ArenaScene", .isHulk = false});
  ASSERT_TRUE(s.loaded()) << s.error();
  ASSERT_TRUE(s.Spawn("Canvas_Secound", {0, 0, 0}));
  SceneObject* hero = s.SpawnHero(s.world().FindByName("HeroSpawn")->position() + Vec3(0, 1.1f, 0));
  ASSERT_TRUE(hero);
  s.Step(1);
  s.RaiseCrimeTo(1);
  ASSERT_TRUE(s.StepUntil([&] { return s.EnemiesAlive() >= 2; }, 15));

  // The player turns the view onto a soldier: the camera looks at it over the hero's shoulder.
  SceneObject& cam = Camera::main(s.world())->object();
  auto lookAt = [&](SceneObject* target) {
    Vec3 dir = target->position() - hero->position();
    dir.y = 0;
    dir = glm::normalize(dir);
    cam.SetPosition(hero->position() + Vec3(0, 3, 0) - dir * 6.0f);
    cam.LookAt(target->position() + Vec3(0, 1, 0));
  };
  auto nearestSoldier = [&]() -> SceneObject* {
    SceneObject* best = nullptr;
    for (SceneObject* o : s.world().FindAllWithTag("Enemy"))
      if (HitPoints(o) > 0 && (!best || glm::distance(o->position(), hero->position()) <
                                            glm::distance(best->position(), hero->position())))
        best = o;
    return best;
  };
  // The squad comes for the hero until it is within the crosshair's reach.
  ASSERT_TRUE(s.StepUntil(
      [&] {
        SceneObject* n = nearestSoldier();
        return n && glm::distance(n->position(), hero->position()) < 30;
      },
      20));
  SceneObject* first = nearestSoldier();
  const ObjectRef firstRef = first->handle();
  ASSERT_TRUE(s.StepUntil(
      [&] {
        if (firstRef.get()) lookAt(first);
        return s.CrosshairTarget() == first;
      },
      3))
      << "the soldier in the middle of the view is locked";
  EXPECT_TRUE(s.gm().isLoackEnemy);

  const PlayerConfig before = s.vars().playerConfig;
  first->SendMessage("BeAttack", 10000);
  s.Frame();
  EXPECT_NE(s.CrosshairTarget(), first) << "a dead soldier is dropped at once";
  EXPECT_EQ(s.Kills(), 1);
  const PlayerConfig& after = s.vars().playerConfig;
  EXPECT_TRUE(after.PlayerExp != before.PlayerExp || after.PlayerLevel != before.PlayerLevel) << "experience paid";
  EXPECT_TRUE(after.PlayerCrimeValue != before.PlayerCrimeValue || after.PlayerCrimeLv != before.PlayerCrimeLv)
      << "crime paid";
  // While the body lies there (1 s) it is never locked again.
  for (int i = 0; i < 30 && firstRef.get(); ++i) {
    s.Frame();
    EXPECT_NE(s.CrosshairTarget(), first);
  }

  // Another soldier in view, then gone: the lock goes with it.
  ASSERT_TRUE(s.StepUntil(
      [&] {
        SceneObject* n = nearestSoldier();
        return n && glm::distance(n->position(), hero->position()) < 30;
      },
      20));
  SceneObject* second = nearestSoldier();
  ASSERT_TRUE(s.StepUntil(
      [&] {
        lookAt(second);
        return s.CrosshairTarget() == second;
      },
      3));
  s.world().DestroyImmediate(second);
  s.Frame();
  SceneObject* now = s.CrosshairTarget();
  EXPECT_TRUE(!now || HitPoints(now) > 0) << "the lock is on nothing or on another living soldier";
  EXPECT_EQ(s.Kills(), 1) << "a soldier that is removed was not killed";
}

}  // namespace
}  // namespace hc::test
