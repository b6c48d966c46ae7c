// A vehicle that drives into the hero shoves it aside along the ground; it never shoves it into the ground
// (from where the hero would fall for ever).
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace hc::test {
namespace {

TEST(VehiclePush, ATankOnTopOfTheMeleeHeroPushesItAsideNotThroughTheGround) {
  Scenario s({.scene = "ArenaScene", .isHulk = true});
  ASSERT_TRUE(s.loaded()) << s.error();
  const Vec3 spot = s.world().FindByName("HeroSpawn")->position();
  SceneObject* hero = s.SpawnHero(spot + Vec3(0, 1.1f, 0));
  ASSERT_TRUE(hero);
  s.Step(0.5f);
  const float standing = hero->position().y;
  // The tank's body comes down over the hero as it does when the tank drives on to it: the hero is
  // inside it, less deep below its floor than to either side.
  for (const Vec3 off : {Vec3(0, 0, 0), Vec3(0.6f, 0, 1.5f), Vec3(-0.8f, 0, -2)}) {
    SCOPED_TRACE(off.x);
    const Vec3 at = hero->position();
    ASSERT_TRUE(s.Spawn("Tank", Vec3(at.x, spot.y, at.z) + off));
    s.HoldStick({0.2f, 0.2f});
    s.Step(0.5f);
    s.ReleaseStick();
    s.Step(0.5f);
    EXPECT_NEAR(hero->position().y, standing, 0.1f) << "the hero left the ground it stood on";
  }
}

}  // namespace
}  // namespace hc::test
