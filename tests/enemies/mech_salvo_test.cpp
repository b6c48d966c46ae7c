// The driven mech's missile button also launches its gun's salvo: a fan of missiles over the mech that
// dives on the crosshair's target, the hero's side's, leaving the mech itself whole.
#include <gtest/gtest.h>

#include "core/feature_tally.h"
#include "enemies/exploding_projectile.h"
#include "enemies/ground_movement.h"
#include "enemies/gun.h"
#include "enemies/mech_ctrl.h"
#include "enemies/soldier_ctrl.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

const std::string kScenes = std::string(HEROCITY_TEST_SOURCE_DIR) + "/enemies/scenes/";
const std::string kHud = "GameUI/Canvas/MainPanel/";

TEST(MechSalvo, TheMissileButtonSendsTheGunsSalvoOntoTheLockedTarget) {
  Scenario s({.scene = kScenes + "MechYard.json", .isHulk = true});
  ASSERT_TRUE(s.loaded()) << s.error();
  SceneObject* hero = s.SpawnHero({0, 1.1f, 0});
  ASSERT_TRUE(hero);
  MechCtrl* mech = s.world().FindByName("Mech")->GetBehaviour<MechCtrl>();
  // A short run lets the scene and the newly spawned hero settle before the stick moves. The hero
  // then walks until gm().IS holds this very mech, and the stick is released so it does not walk
  // on while the button is tapped.
  s.Step(0.3f);
  s.HoldStick({0, 0.3f});
  ASSERT_TRUE(s.StepUntil([&] { return s.gm().IS.get() == &mech->object(); }, 4));
  s.ReleaseStick();
  s.Step(0.1f);
  s.Tap(kHud + "UpISBtn");
  s.Step(0.1f);
  ASSERT_TRUE(s.gm().Isdrive());

  // A soldier ahead, tougher than the two shoulder missiles (100 each) can fell alone.
  auto* soldier = s.Spawn("Soldier", hero->position() + Vec3(0, -1.1f, 16))->GetBehaviour<SoldierCtrl>();
  soldier->object().GetBehaviour<GroundMovement>()->isMovePlayer = false;
  // The two shoulder missiles take at most 200 of the 220 HP, so the last 20 must come from the
  // salvo. With an attackPower of 10 each, that means at least two salvo hits.
  soldier->HP = 220;
  s.world().FindByName("Main Camera")->LookAt(soldier->object().position());
  // The lock has to be in place before the button is tapped, because this test is about missiles
  // launched at a target already held in outPos.
  ASSERT_TRUE(s.StepUntil([&] { return s.gm().outPos.get() == &soldier->object(); }, 1));
  const int mechHP = mech->HP;
  Gun* gun = mech->leftShootTrans->GetChild(0)->GetBehaviour<Gun>();

  s.Tap(kHud + "IsFit/IsRocketBtn");
  s.Step(0.05f);
  // One tap must raise both counters by exactly one: the same button launches the shoulder
  // missiles and the salvo together.
  EXPECT_EQ(s.world().Service<FeatureTally>().count("rocketSalvo"), 1);
  EXPECT_EQ(s.world().Service<FeatureTally>().count("mechMissile"), 1);
  std::vector<ExplodingProjectile*> salvo;
  for (ExplodingProjectile* p : s.world().FindObjectsOfType<ExplodingProjectile>())
    if (p->Missile) salvo.push_back(p);
  ASSERT_EQ(static_cast<int>(salvo.size()), gun->MissileCount) << "one missile per launch of the salvo";
  for (ExplodingProjectile* p : salvo) {
    EXPECT_TRUE(p->isPlayer) << "the driver's salvo is the hero's";
    EXPECT_EQ(p->attackPower, 10);
  }
  EXPECT_EQ(gun->bombType, 0) << "the fire button keeps the gun's own kind";
  // Despite its name this is the soldier's HP before the salvo lands; like the count of struck
  // missiles below, it only feeds the failure message.
  const int struckBefore = soldier->HP;
  const bool felled = s.StepUntil([&] { return soldier->HP <= 0; }, 4);
  int struck = 0;
  for (ExplodingProjectile* p : salvo)
    if (p->ended()) ++struck;
  EXPECT_TRUE(felled) << "the salvo and missiles left it at " << soldier->HP << " of " << struckBefore << "; "
                      << struck << " salvo missiles struck something";
  EXPECT_EQ(mech->HP, mechHP) << "its own salvo leaves the mech whole";
  // The extra second gives the gun time to finish before the check that it is inactive again.
  s.Step(1);
  EXPECT_FALSE(gun->object().activeSelf()) << "the gun is put away after the salvo";
}

}  // namespace
}  // namespace hc::test
