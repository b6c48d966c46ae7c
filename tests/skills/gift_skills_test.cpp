// The eight gift skills pressed from their HUD buttons in the arena: how long each runs, what its reach
// covers and what it leaves behind.
#include <gtest/gtest.h>

#include "city/car_hull.h"
#include "skill_arena.h"

namespace hc::test {
namespace {

// --- heal ------------------------------------------------------------------------------------------------

class Heal : public ::testing::TestWithParam<int> {};

// Heal spreads its points over time, so the test samples it halfway, at the end and after the
// effect should have gone. Each parameter is the number of points missing at the press; 0 checks
// that healing a full hero still shows the effect and adds nothing.
TEST_P(Heal, RestoresExactlyTheMissingHitPoints) {
  const int missing = GetParam();
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  PlayerConfig& p = a.s.vars().playerConfig;
  p.HP = p.defcultHP - missing;
  a.Press(3);
  EXPECT_EQ(a.Clones("HealEffect"), 1);
  a.s.Step(2.45f);
  // Both divisions are integer ones. With 99 missing the hero should be 49 short of full, give or
  // take 3 + 1 = 4; with 1 missing, 0 short, give or take 1. The + 1 keeps the tolerance from
  // being 0 for small amounts.
  EXPECT_NEAR(p.HP, p.defcultHP - missing / 2, missing / 25 + 1) << "half way through, about half is back";
  a.s.Step(2.6f);
  // At 5.05 s the match must be exact: a point short means a share was lost in rounding, a point
  // over means an overheal.
  EXPECT_EQ(p.HP, p.defcultHP);
  a.s.Step(5.5f);
  EXPECT_EQ(a.Clones("HealEffect"), 0);
}

// Below 25 missing a rounded per-step share would be 0; 75 would round up and overheal.
INSTANTIATE_TEST_SUITE_P(Missing, Heal, ::testing::Values(0, 1, 20, 49, 75, 99));

// Checks the split by itself, without an arena. The amounts sit on either side of 25 and 75, where
// rounding would change, and 1234 covers a share of many points per step.
TEST(Heal, StepsAddUpToTheMissingPoints) {
  for (int missing : {0, 1, 24, 25, 26, 74, 75, 1234}) {
    int sum = 0;
    for (int i = 0; i < SkillController::kHealSteps; ++i) sum += SkillController::HealStep(missing, i);
    EXPECT_EQ(sum, missing);
  }
}

// --- super power -----------------------------------------------------------------------------------------

TEST(SuperPower, LastsTenSecondsAndARenewalRestartsThem) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SkillController* c = a.skills();
  a.Press(2);
  EXPECT_EQ(c->attackLV, 2);
  EXPECT_EQ(c->attackPowerTotal, 10);
  EXPECT_TRUE(a.s.gm().wuDiTime);
  a.s.Step(5);
  a.Press(2);  // ten seconds again from here
  // 14.5 s after the first press and 9.5 s after the second. Had the renewal been ignored, the
  // power would have ended at 10 s.
  a.s.Step(9.5f);
  EXPECT_EQ(c->attackLV, 2) << "renewed at 5 s, it runs to 15 s";
  EXPECT_TRUE(a.s.gm().wuDiTime);
  // Now 15.5 s after the first press. Level and bonus must both be 0, so two presses neither stack
  // nor leave a remainder behind.
  a.s.Step(1);
  EXPECT_EQ(c->attackLV, 0);
  EXPECT_EQ(c->attackPowerTotal, 0);
  EXPECT_FALSE(a.s.gm().wuDiTime);
}

// --- super laser -----------------------------------------------------------------------------------------

TEST(SuperLaser, WindsUpFiresTenSecondsAndRefusesASecondPress) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SkillController* c = a.skills();
  GameManager& gm = a.s.gm();
  a.Press(5);
  EXPECT_TRUE(c->lockAttack);
  EXPECT_TRUE(gm.lockTargetingOverlay);
  // The locks come with the press but the beam does not: during the wind-up the gun is already
  // held and the overlay frozen while IsLayzer() is still false.
  EXPECT_FALSE(gm.IsLayzer());
  a.s.Step(0.45f);
  EXPECT_TRUE(gm.IsLayzer());
  EXPECT_EQ(a.Clones("SuperLaserLine"), 1);
  // The frozen overlay publishes no target: the beam ends at the aim point under the crosshair.
  SceneObject* end = a.s.world().FindByName("SuperLaserEnd(Clone)");
  ASSERT_TRUE(end);
  EXPECT_FALSE(gm.outPos);
  EXPECT_LT(glm::distance(end->position(), gm.outPoint), 1e-3f);
  a.s.Step(1);
  a.Press(5);
  // The refused press is recognised by its log line "True"; the checks below show that it did not
  // prolong the beam either.
  EXPECT_TRUE(a.s.logs().ContainsLine("True"));
  // 0.45 + 1 + 8.8 = 10.25 s after the first press. The ten seconds count from the end of the
  // wind-up, so the beam must still be on here and off 0.4 s later, at 10.65 s.
  a.s.Step(8.8f);
  EXPECT_TRUE(gm.IsLayzer()) << "10 s after the wind-up it still fires";
  a.s.Step(0.4f);
  EXPECT_FALSE(gm.IsLayzer());
  EXPECT_FALSE(gm.lockTargetingOverlay);
  EXPECT_FALSE(c->lockAttack);
  EXPECT_EQ(a.Clones("SuperLaserLine"), 0);
  EXPECT_EQ(a.Clones("SuperLaserEnd"), 0);
}

TEST(SuperLaser, BurnsWhatStandsAtTheAimPoint) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  a.Press(5);  // the gun is held from here, so only the beam can hurt
  // Read after the press, when the overlay is frozen, so that the soldiers placed next do not draw
  // the aim to themselves.
  const Vec3 aim = a.s.gm().outPoint;
  SceneObject* soldier = a.Soldier({aim.x, 0, aim.z});
  // The control: 8 units to the side of the beam's end, it must keep every point while the other
  // soldier dies.
  SceneObject* aside = a.Soldier({aim.x + 8, 0, aim.z});
  const int full = a.HP(aside);
  EXPECT_TRUE(a.s.StepUntil([&] { return a.HP(soldier) <= 0; }, 3));
  EXPECT_EQ(a.HP(aside), full);
}

TEST(SuperLaser, WalkingEndsIt) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  a.Press(5);
  a.s.Step(1);
  ASSERT_TRUE(a.s.gm().IsLayzer());
  a.s.HoldStick({0, 1});
  // The limit of 0.3 s is far below what is left of the ten seconds, so only the walking can have
  // ended the beam.
  EXPECT_TRUE(a.s.StepUntil([&] { return !a.s.gm().IsLayzer(); }, 0.3f));
}

// --- black hole ------------------------------------------------------------------------------------------

TEST(BlackHole, CatchesWhatIsInReachAndSwallowsIt) {
  SkillArena a(false, 3);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SceneObject* near = a.Soldier({6, 0, 12});
  SceneObject* far = a.Soldier({-40, 0, -40});  // 56 units away
  SceneObject* car = a.s.Spawn("TrafficCar_Sedan_Red", {-6, 0.5f, 12});
  ASSERT_TRUE(car);
  // The hole destroys what it catches, after which the raw pointers dangle. The handles turn empty
  // instead, so each is asserted before its pointer is used and is what tells that the object is
  // gone.
  ObjectRef nearRef = near->handle(), farRef = far->handle(), carRef = car->handle();
  const int farHP = a.HP(far);
  ASSERT_TRUE(a.s.StepUntil([&] { return !a.s.gm().carList.empty(); }, 1)) << "the car never joined the city's cars";
  // The gun stays quiet (it turns toward a locked soldier and would bring it down first): what the soldier
  // meets is all the hole's.
  a.skills()->lockAttack = true;
  a.Press(4);
  ASSERT_EQ(a.Clones("BlackHole"), 1);
  a.s.Step(1.1f);
  // Once the hole has hold of the soldier its navigation agent must be off, or the agent would go
  // on steering it against the pull.
  EXPECT_FALSE(near->GetBehaviour<NavMeshAgent>()->enabled());
  a.s.Step(3);
  ASSERT_TRUE(nearRef);
  // Being caught shows as a change of parent: soldier and car hang under the hole's clone, which
  // is how they disappear together with it.
  EXPECT_EQ(near->parent()->name(), "BlackHole(Clone)");
  EXPECT_LE(a.HP(near), 0);
  ASSERT_TRUE(carRef);
  EXPECT_EQ(car->parent()->name(), "BlackHole(Clone)");
  EXPECT_LE(car->GetBehaviourInChildren<CarHull>()->HP, 0);
  // 1.1 + 3 + 1.2 = 5.3 s after the press the hole is over.
  a.s.Step(1.2f);
  EXPECT_FALSE(nearRef) << "it went with the hole";
  EXPECT_FALSE(carRef) << "it went with the hole";
  EXPECT_EQ(a.Clones("BlackHole"), 0);
  ASSERT_TRUE(farRef);
  EXPECT_EQ(a.HP(far), farHP);
  // A soldier out of reach is neither hurt nor reparented; it stays a root of the scene.
  EXPECT_EQ(far->parent(), nullptr);
}

// --- overhead laser --------------------------------------------------------------------------------------

TEST(OverheadLaser, StrikesTheFirstEnemyInReachTenEveryTick) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  // About 56 units from the middle of the arena, past the laser's reach of 50. It is alone for the
  // first half second, so a laser that ignored its reach would have to hit it.
  SceneObject* far = a.Soldier({-40, 0, -40});
  const int farHP = a.HP(far);
  a.Press(6);
  a.s.Step(0.5f);
  EXPECT_EQ(a.HP(far), farHP) << "beyond 50 units";
  // Placed while the laser is already running, which shows that the target is looked for during
  // the run and not only at the press.
  SceneObject* near = a.Soldier({0, 0, 12});
  const int nearHP = a.HP(near);
  a.s.Step(0.15f);  // three ticks
  // Ten points on each of three ticks, one every 0.05 s. An extra or a skipped tick would show as
  // 40 or 20.
  EXPECT_EQ(nearHP - a.HP(near), 30);
  // 0.5 + 0.15 + 9.2 = 9.85 s after the press; the next step goes to 10.15 s, so the end is pinned
  // between the two.
  a.s.Step(9.2f);
  EXPECT_EQ(a.Clones("OverheadLaser"), 1) << "it lasts 10 s";
  a.s.Step(0.3f);
  EXPECT_EQ(a.Clones("OverheadLaser"), 0) << "it lasts 10 s";
  EXPECT_EQ(a.HP(far), farHP);
}

// --- invincible sprint -----------------------------------------------------------------------------------

TEST(InvincibleSprint, HoldsTheFlagTenSecondsAtDoubleAnimationSpeed) {
  SkillArena a(true);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  Animator* anim = a.skills()->object().GetBehaviour<Animator>();
  a.Press(8);
  EXPECT_TRUE(a.s.gm().wuDiTime);
  EXPECT_FLOAT_EQ(anim->speed, 2);
  // The checks at 9.9 s and 10.1 s bracket the ten seconds. The animation speed has to return to 1
  // together with the flag.
  a.s.Step(9.9f);
  EXPECT_TRUE(a.s.gm().wuDiTime);
  a.s.Step(0.2f);
  EXPECT_FALSE(a.s.gm().wuDiTime);
  EXPECT_FLOAT_EQ(anim->speed, 1);
}

// Sprint and super power share the one wuDiTime flag. The sprint runs from 0 to 10 s and the power
// from 5 to 15 s, so at 10.5 s the sprint's end must not clear the flag, and at 15.5 s nothing may
// still hold it.
TEST(InvincibleSprint, OverlappingSuperPowerKeepsTheFlagUntilBothEnd) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  a.Press(8);
  a.s.Step(5);
  a.Press(2);
  a.s.Step(5.5f);
  EXPECT_TRUE(a.s.gm().wuDiTime) << "the sprint ended, the power still runs";
  a.s.Step(5);
  EXPECT_FALSE(a.s.gm().wuDiTime);
}

// --- energy ball -----------------------------------------------------------------------------------------

TEST(EnergyBall, WithoutATargetFliesToThePointAheadAndBursts) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SkillController* c = a.skills();
  // With nothing locked the ball is sent to a point 4 units in front of the hero, so the expected
  // point is worked out before the press.
  const Vec3 ahead = a.hero->position() + a.hero->forward() * 4.0f;
  a.Press(1);
  EXPECT_TRUE(c->lockAttack);
  EXPECT_NEAR(glm::distance(c->yuanQiDanPos, ahead), 0, 1e-3f);
  ASSERT_EQ(a.Clones("EnergyBall"), 1);
  a.s.Step(1.2f);
  EXPECT_FALSE(c->lockAttack) << "the gun is free a second after the throw";
  EXPECT_TRUE(a.s.StepUntil([&] { return a.Clones("EnergyBall") == 0; }, 10));
}

TEST(EnergyBall, AimsAtTheLockedSoldierAndHurtsIt) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SceneObject* soldier = a.Soldier({0, 0, 12});
  // The press takes its aim from the crosshair, so the soldier has to be locked first; otherwise
  // the ball would go to the point ahead.
  ASSERT_TRUE(a.s.StepUntil([&] { return a.s.CrosshairTarget() == soldier; }, 2));
  a.skills()->lockAttack = true;  // the gun stays quiet, so the ball's damage is all there is
  const int before = a.HP(soldier);
  a.Press(1);
  EXPECT_NEAR(glm::distance(a.skills()->yuanQiDanPos, soldier->position()), 0, 1e-3f);
  a.skills()->lockAttack = true;
  EXPECT_TRUE(a.s.StepUntil([&] { return a.HP(soldier) < before; }, 3));
}

// --- ground pound ----------------------------------------------------------------------------------------

TEST(GroundPound, HoldsTheStickStrikesAndGivesItBack) {
  SkillArena a(true);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SceneObject* soldier = a.Soldier({0, 0, 2.5f});
  PlayerCtrl* ctrl = a.hero->GetBehaviour<PlayerCtrl>();
  a.Press(7);
  // The stick is not held at the press itself but shortly after it, so each stage is waited for in
  // order: stick held, ground struck, stick released.
  ASSERT_TRUE(a.s.StepUntil([&] { return ctrl->lockMove; }, 1));
  EXPECT_TRUE(a.s.StepUntil([&] { return a.Clones("GroundCrackBlast") > 0; }, 1));
  EXPECT_TRUE(a.s.StepUntil([&] { return !ctrl->lockMove; }, 2));
  EXPECT_LT(a.HP(soldier), 100);
  a.s.Step(5.5f);
  EXPECT_EQ(a.Clones("GroundCrackBlast"), 0);
}

// --- cut short, and bad input ----------------------------------------------------------------------------

struct CutShort {
  // The name becomes the suffix of the test's name, and isHulk picks the build that the button is
  // pressed on.
  const char* name;
  bool isHulk;
  int button;
};

class DestroyedMidSkill : public ::testing::TestWithParam<CutShort> {};

TEST_P(DestroyedMidSkill, LeavesNoFlagNoEffectAndNoSequence) {
  const CutShort& c = GetParam();
  SkillArena a(c.isHulk);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  a.Soldier({0, 0, 12});
  a.Press(c.button);
  a.s.Step(0.6f);
  // Counted just before the hero goes. Other sequences in the world may keep running, so the check
  // asks for fewer than this and not for none.
  const size_t before = a.s.world().sequences().running();
  a.s.world().Destroy(a.hero);
  a.s.Frame();
  EXPECT_LT(a.s.world().sequences().running(), before);
  GameManager& gm = a.s.gm();
  EXPECT_FALSE(gm.wuDiTime);
  EXPECT_FALSE(gm.IsLayzer());
  EXPECT_FALSE(gm.lockTargetingOverlay);
  a.s.Step(0.1f);
  // The whole list is checked for every button, so an effect left behind by any of the skills
  // fails the case.
  for (const char* fx : {"EnergyBall", "BlackHole", "HealEffect", "WuDiEffect", "OverheadLaser", "SuperLaserStart",
                         "SuperLaserEnd", "SuperLaserLine"})
    EXPECT_EQ(a.Clones(fx), 0) << fx;
}

INSTANTIATE_TEST_SUITE_P(Table, DestroyedMidSkill,
                         ::testing::Values(CutShort{"EnergyBall", false, 1}, CutShort{"SuperPower", false, 2},
                                           CutShort{"Heal", false, 3}, CutShort{"BlackHole", false, 4},
                                           CutShort{"SuperLaser", false, 5}, CutShort{"OverheadLaser", false, 6},
                                           CutShort{"GroundPound", true, 7}, CutShort{"Sprint", true, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GiftSkills, AButtonOutsideTheTableDoesNothing) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  // Values just below and above the buttons, a negative one and a very large one: all must be
  // refused by a range check and not used as an index.
  for (int button : {0, 10, -1, 1000}) a.Press(button);
  a.s.Step(0.5f);
  EXPECT_TRUE(a.s.logs().Contains("no skill button"));
  EXPECT_FALSE(a.skills()->lockAttack);
  EXPECT_FALSE(a.s.gm().wuDiTime);
}

class MissingSkill : public ::testing::TestWithParam<int> {};

TEST_P(MissingSkill, LogsOneClearErrorAndSkips) {
  const int button = GetParam();
  // Buttons 7 and 8 are tried on the melee build, the others on the gun hero, as in the table
  // above.
  SkillArena a(button == 7 || button == 8);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SkillController* c = a.skills();
  // The entries stay in the list and lose only their effect object, so a lookup that finds an
  // entry must still check that it can be used.
  for (GiftSkillInfo& e : c->giftSkillInfo) e.skillObject = {};
  const size_t objects = a.s.world().objectCount();
  a.Press(button);
  a.s.Step(0.5f);
  EXPECT_TRUE(a.s.logs().Contains("has no entry with an effect in giftSkillInfo"));
  EXPECT_FALSE(c->lockAttack);
  EXPECT_FALSE(a.s.gm().wuDiTime);
  EXPECT_FALSE(a.s.gm().lockTargetingOverlay);
  // A skill that gives up must not leave half of its objects in the scene; two more than before
  // are tolerated.
  EXPECT_LE(a.s.world().objectCount(), objects + 2);
}

INSTANTIATE_TEST_SUITE_P(EveryButton, MissingSkill, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// Two skills are running when the hero is switched off. The object survives this, so whatever the
// skills hold must be released on the way out and not left for destruction to clear.
TEST(GiftSkills, AHeroSwitchedOffMidSkillComesBackClearAndFiring) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  a.Press(2);
  a.Press(5);
  a.s.Step(1);
  a.hero->SetActive(false);
  a.s.Step(0.2f);
  GameManager& gm = a.s.gm();
  EXPECT_FALSE(gm.wuDiTime);
  EXPECT_FALSE(gm.IsLayzer());
  EXPECT_FALSE(gm.lockTargetingOverlay);
  EXPECT_EQ(a.Clones("SuperLaserLine"), 0);
  a.hero->SetActive(true);
  // Checked before another frame runs: the hero has to come back already clear.
  EXPECT_EQ(a.skills()->attackLV, 0);
  EXPECT_FALSE(a.skills()->lockAttack);
  a.Soldier({0, 0, 10});
  // Firing is the real proof. A lockAttack left set, or an attack loop that ended with the
  // switch-off, would keep the gun silent for good.
  EXPECT_TRUE(a.s.StepUntil([&] { return a.gun()->firing; }, 3)) << "the normal attack came back with the hero";
}

}  // namespace
}  // namespace hc::test
