// The shipped hero clips and effect templates as the player sees them through the HUD's buttons: the
// overhead laser's beam reaches the enemy it strikes, the melee hero's pound restarts the ground crack,
// the power-up shows the ultimate effect and puts it away, and a wingman's shot bursts where it strikes.
#include <gtest/gtest.h>

#include <cmath>

#include "core/feature_tally.h"
#include "platform/render/particle_system.h"
#include "skills/targeted_beam.h"
#include "skill_arena.h"
#include "special_fixture.h"

namespace hc::test {
namespace {

// Distance on the ground only, so that a beam ending at chest height or an effect above the floor
// still counts as being at the soldier.
float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(OverheadLaser, ItsBeamRunsFromAboveTheHeroToTheEnemyItStrikes) {
  SkillArena a(true);  // the melee hero's skill button
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SceneObject* soldier = a.Soldier({0, 0, 12});
  soldier->GetBehaviour<BaseEnemy>()->HP = 1000;  // it stands the whole laser
  a.Press(6);
  a.s.Step(0.3f);
  auto beams = a.s.world().FindObjectsOfType<TargetedBeam>();
  ASSERT_EQ(beams.size(), 1u);
  TargetedBeam* beam = beams[0];
  EXPECT_TRUE(beam->isBeaming);
  EXPECT_EQ(beam->target.get(), soldier) << "soldier HP " << a.HP(soldier);
  // Both references must be set before they are followed; a missing one stops the test here
  // instead of crashing it.
  ASSERT_TRUE(beam->beamEnd.get() && beam->line.get());
  EXPECT_LT(Flat(beam->beamEnd->position(), soldier->position()), 1.5f) << "the beam ends at the soldier";
  EXPECT_EQ(beam->line->positionCount(), 2);
  // Point 0 is the start of the line. Together with the end checked above, this fixes the
  // direction of the beam as well as its place.
  EXPECT_GT(beam->line->GetPosition(0).y, a.hero->position().y + 1) << "it starts above the hero's head";
  a.s.Step(10);
  // The three counts are added, so the sum is 0 only if line, start and end have all gone, 10.3 s
  // after the press.
  EXPECT_EQ(a.Clones("OverheadLaserLine") + a.Clones("OverheadLaserStart") + a.Clones("OverheadLaserEnd"), 0)
      << "the beam goes with the laser";
}

TEST(GroundPound, ThePoundsClipRestartsTheGroundCrack) {
  SkillArena a(true);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SceneObject* crack = a.hero->Find("FX_GroundCrack");
  ASSERT_TRUE(crack);
  // It must be off at first, or the wait below would succeed without the clip having done
  // anything.
  ASSERT_FALSE(crack->activeSelf());
  a.Press(7);
  ASSERT_TRUE(a.s.StepUntil([&] { return crack->activeSelf(); }, 1)) << "the clip's IsFire never came";
  // Being active is not enough: the particles have to be running again too.
  EXPECT_TRUE(crack->GetBehaviour<ParticleSystem>()->isPlaying());
}

TEST(SuperPower, ThePowerUpClipShowsTheUltimateEffectAndPutsItAway) {
  // Each build has its own hero and clip, so both are tried, each in a fresh arena.
  for (bool hulk : {true, false}) {
    SkillArena a(hulk);
    ASSERT_TRUE(a.s.loaded()) << a.s.error();
    SceneObject* ultimate = a.skills()->object().Find("大招");
    ASSERT_TRUE(ultimate) << "hulk " << hulk;
    ASSERT_FALSE(ultimate->activeSelf());
    a.Press(2);
    EXPECT_TRUE(a.s.StepUntil([&] { return ultimate->activeSelf(); }, 1)) << "hulk " << hulk;
    // The effect belongs to the clip and not to the power: it must be hidden within 3 s, while the
    // super power itself lasts ten.
    EXPECT_TRUE(a.s.StepUntil([&] { return !ultimate->activeSelf(); }, 3)) << "it stays up; hulk " << hulk;
  }
}

using WingmanShots = SpecialSkillsTest;

TEST_F(WingmanShots, AShotBurstsIntoItsImpactWhereItStrikesAndLeavesTheHeroAlone) {
  Select(SpecialSkillType::Robot);
  ASSERT_TRUE(s->StepUntil([&] { return wingmen().size() >= 1; }, 2));
  SceneObject* soldier = Target(ToolTypes::EnemyKind::Soldier, Around(6, 6));
  // Target() has just locked the box for the crosshair. The lock is cleared so that the hero's own
  // gun holds its fire, and the box is entered in the spawner's list of enemies instead, leaving
  // the hits to the wingmen.
  gm().outPos = {};
  world().FindByName("BornEnemySystem")->GetBehaviour<EnemySpawner>()->enemysInfo.normalEnemyList.push_back(
      soldier->handle());
  auto impacts = [&] {
    int n = 0;
    for (SceneObject* fx : world().FindAllWithTag("FX"))
      if (fx->name().rfind("WingmanShotImpact", 0) == 0 && fx->activeInHierarchy() &&
          Flat(fx->position(), soldier->position()) < 3)
        ++n;
    return n;
  };
  // Damage and burst are asked for in the same frame, since the burst is short-lived and could be
  // gone if the two were waited for one after the other.
  EXPECT_TRUE(s->StepUntil([&] { return soldier->GetBehaviour<DamageTally>()->hits >= 1 && impacts() > 0; }, 6))
      << "no impact burst at the struck soldier";
  EXPECT_GT(world().Service<FeatureTally>().count("wingmanShot"), 0);
  // A shot that struck the hero would leave this line in the log, because the hero does not take
  // the damage call. The quoted name is left open so that any name beginning this way matches.
  EXPECT_FALSE(s->logs().Contains("has no receiver on \"HeroIron"))
      << "the wingmen's shots never strike their own hero";
}

}  // namespace
}  // namespace hc::test
