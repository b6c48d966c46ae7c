// The melee hero's punches on a street: the fight button starts and extends the combo, the attack clips'
// events (handed on by the skill controller) land each hit on the nearest car or enemy in reach, and the
// combo ends back at idle.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "enemies/base_enemy.h"
#include "enemies/damageable.h"
#include "hero/melee_combos.h"
#include "hero/player_ctrl.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "support/scenario.h"
#include "ui/named_call.h"

namespace hc::test {
namespace {

const std::string kStreet = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/HeroStreet.json";

// Something hurtable that counts what reaches it, standing where a test puts it.
class Dummy : public Behaviour, public Damageable {
 public:
  int HP = 1000;
  int hits = 0;
  HC_FIELDS(Dummy, HP)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int d) override {
    HP -= d;
    ++hits;
  }
  Sequence HideHP() override { co_return; }
  void BloodShow() override {}
  void Die() override {}
  int GetHP() override { return HP; }
};
// Bodies the punch measures by their kind.
class TankCtrl : public Dummy {
 public:
  HC_FIELDS_BASE(TankCtrl, Dummy)
  HC_CONTENT_KEY("TankEnemyCtrl")
};
class ArmoredCarCtrl : public Dummy {
 public:
  HC_FIELDS_BASE(ArmoredCarCtrl, Dummy)
  HC_CONTENT_KEY("ArmoredCarEnemyCtrl")
};

struct MeleeHero {
  MeleeHero() : s({.scene = kStreet, .isHulk = true}) {
    hero = s.SpawnHero({0, 1.1f, 0});
    s.Step(0.3f);
    combo = hero->GetBehaviour<MeleeCombos>();
    anim = hero->GetBehaviour<PlayerCtrl>()->playerAnim.get();
  }
  template <class Body = Dummy>
  Body* Place(const char* name, Vec3 at) {
    SceneObject* o = s.world().CreateObject(name);
    o->SetPosition(at);
    auto* body = o->AddBehaviour<Body>();
    s.gm().AddEnemy(o);
    return body;
  }
  void Press() { CallBelow(hero, "OnHulkFitBtnDown"); }
  Scenario s;
  SceneObject* hero = nullptr;
  MeleeCombos* combo = nullptr;
  Animator* anim = nullptr;
};

TEST(MeleeCombos, TheFightButtonIsANamedOperationOfTheMeleeHero) {
  MeleeHero h;
  ASSERT_TRUE(h.combo);
  ASSERT_TRUE(h.anim);
  h.Press();
  EXPECT_TRUE(h.s.logs().ContainsLine("DDD"));
  EXPECT_EQ(h.combo->attackStage, 1);
  EXPECT_FLOAT_EQ(h.anim->GetLayerWeight(MeleeCombos::kAttackLayer), 1);
  EXPECT_TRUE(h.anim->GetCurrentAnimatorStateInfo(MeleeCombos::kAttackLayer).IsName("Atk_1"));
}

// The HUD's fight button reaches the hero's combo by name and the punch lands.
TEST(MeleeCombos, TheHudsFightButtonThrowsAPunch) {
  Scenario s({.scene = std::string(HEROCITY_TEST_SOURCE_DIR) + "/hero/scenes/FlightBlock.json", .isHulk = true,
              .frameSeconds = 1.0f / 30});
  ASSERT_TRUE(s.loaded()) << s.error();
  SceneObject* hero = s.SpawnHero({0, 1.1f, 0});
  ASSERT_TRUE(hero);
  s.Step(0.5f);
  SceneObject* target = s.world().CreateObject("Target");
  target->SetPosition(hero->position() + Vec3(0, 0, 2));
  Dummy* body = target->AddBehaviour<Dummy>();
  s.gm().AddEnemy(target);
  ASSERT_TRUE(s.Tap("FitBtn"));
  ASSERT_TRUE(s.StepUntil([&] { return body->hits == 1; }, 1)) << "the punch landed";
  EXPECT_TRUE(s.logs().ContainsLine("DDD"));
  EXPECT_EQ(body->HP, 970);
}

// Three presses, each during the attack before: three hits on their clips' hit frames (30, 30, 40), then
// the combo ends at idle with the attack layer off.
TEST(MeleeCombos, ThreeStageComboHitsTheNearestBodyOnItsEventFrames) {
  MeleeHero h;
  Dummy* near = h.Place("Near", h.hero->position() + Vec3(0, 0, 2));
  Dummy* far = h.Place("Far", h.hero->position() + Vec3(0, 0, 2.8f));
  h.Press();
  // Atk_1 enters at 20 % of its 0.7 s and lands at 50 %: 0.21 s later.
  h.s.Step(0.15f);
  EXPECT_EQ(near->hits, 0) << "no hit before the clip's hit frame";
  ASSERT_TRUE(h.s.StepUntil([&] { return near->hits == 1; }, 0.2f));
  EXPECT_EQ(near->HP, 970);
  EXPECT_TRUE(h.s.logs().ContainsLine("开始攻击"));
  EXPECT_TRUE(h.s.logs().ContainsLine("普通攻击1段"));
  h.Press();
  h.Press();  // a second press in the same attack asks for the same follow-up
  ASSERT_TRUE(h.s.StepUntil([&] { return near->hits == 2; }, 1.0f));
  EXPECT_EQ(near->HP, 940);
  EXPECT_TRUE(h.anim->GetCurrentAnimatorStateInfo(MeleeCombos::kAttackLayer).IsName("Atk_2"));
  h.Press();
  ASSERT_TRUE(h.s.StepUntil([&] { return near->hits == 3; }, 1.0f));
  EXPECT_EQ(near->HP, 900);
  EXPECT_TRUE(h.s.logs().ContainsLine("普通攻击3段"));
  ASSERT_TRUE(h.s.StepUntil([&] { return h.combo->attackStage == 0; }, 1.0f));
  EXPECT_TRUE(h.s.logs().ContainsLine("重置攻击"));
  EXPECT_FLOAT_EQ(h.anim->GetLayerWeight(MeleeCombos::kAttackLayer), 0);
  EXPECT_TRUE(h.anim->GetCurrentAnimatorStateInfo(MeleeCombos::kAttackLayer).IsName("hulkidle"));
  EXPECT_EQ(far->hits, 0) << "only the nearest enemy takes the punch";
  h.s.Step(1);
  EXPECT_EQ(near->hits, 3) << "no press, no further attack";
}

// Real soldiers in the arena (50 hit points each): the first two punches kill the nearest one, and the
// third finds the soldier behind the corpse instead of the corpse.
TEST(MeleeCombos, TheComboKillsTheNearestSoldierAndTheLastPunchFindsTheNext) {
  Scenario s({.scene = "ArenaScene", .isHulk = true});
  ASSERT_TRUE(s.loaded()) << s.error();
  SceneObject* hero = s.SpawnHero(s.world().FindByName("HeroSpawn")->position() + Vec3(0, 1.1f, 0));
  ASSERT_TRUE(hero);
  s.Step(0.3f);
  const Vec3 at = hero->position() - Vec3(0, 1.1f, 0);
  SceneObject* first = s.Spawn("Soldier", at + Vec3(0, 0, 1.8f), {0, 180, 0});
  SceneObject* second = s.Spawn("Soldier", at + Vec3(0, 0, 2.7f), {0, 180, 0});
  ASSERT_TRUE(first && second);
  for (SceneObject* o : {first, second}) o->SetActive(true);  // as their spawner wakes them
  auto hp = [](SceneObject* o) { return o->GetBehaviour<BaseEnemy>()->HP; };
  s.Step(0.6f);  // they report for duty once settled
  ASSERT_EQ(s.gm().GetEnemy(), first);
  auto* combo = hero->GetBehaviour<MeleeCombos>();
  combo->OnMeleeAttackBtnDown();
  ASSERT_TRUE(s.StepUntil([&] { return hp(first) == 20; }, 0.5f)) << hp(first);
  combo->OnMeleeAttackBtnDown();
  ASSERT_TRUE(s.StepUntil([&] { return hp(first) <= 0; }, 1.0f)) << hp(first);
  EXPECT_EQ(hp(second), 50);
  combo->OnMeleeAttackBtnDown();
  ASSERT_TRUE(s.StepUntil([&] { return hp(second) < 50; }, 1.0f)) << "the third punch lands on the living soldier";
  EXPECT_EQ(hp(second), 10);
  EXPECT_LE(hp(first), 0);
}

// Holding something, the same presses run the held-object family: its clips pass indices 3 to 5.
TEST(MeleeCombos, HoldingSomethingTheComboIsTheHeldObjectFamily) {
  MeleeHero h;
  Dummy* near = h.Place("Near", h.hero->position() + Vec3(0, 0, 2));
  h.anim->SetBool("IsHold", true);
  for (int stage = 0; stage < 3; ++stage) {
    h.Press();
    ASSERT_TRUE(h.s.StepUntil([&] { return near->hits == stage + 1; }, 1.2f)) << "stage " << stage + 1;
  }
  EXPECT_EQ(near->HP, 1000 - 30 - 30 - 40);
  for (const char* text : {"持物攻击1段", "持物攻击2段", "持物攻击3段"}) EXPECT_TRUE(h.s.logs().ContainsLine(text)) << text;
  EXPECT_FALSE(h.s.logs().ContainsLine("普通攻击1段"));
  ASSERT_TRUE(h.s.StepUntil([&] { return h.combo->attackStage == 0; }, 1.5f));
}

TEST(MeleeCombos, APressNotRepeatedEndsTheComboAfterOneAttack) {
  MeleeHero h;
  Dummy* near = h.Place("Near", h.hero->position() + Vec3(0, 0, 2));
  h.Press();
  ASSERT_TRUE(h.s.StepUntil([&] { return h.combo->attackStage == 0; }, 1.5f));
  EXPECT_EQ(near->hits, 1);
  EXPECT_EQ(h.s.logs().Count("重置攻击"), 1u);
}

// The reach depends on the body: 7 for a tank, 5.5 for an armoured car, 3 for anything else.
TEST(MeleeCombos, ReachDependsOnTheKindOfEnemy) {
  struct Case {
    const char* what;
    float distance;
    bool hit;
  } cases[] = {{"tank", 6, true}, {"armoured car", 5, true}, {"armoured car", 6, false},
               {"soldier", 2.9f, true}, {"soldier", 4, false}};
  for (const Case& c : cases) {
    MeleeHero h;
    const Vec3 at = h.hero->position() + Vec3(0, 0, c.distance);
    Dummy* body = std::string(c.what) == "tank"           ? h.Place<TankCtrl>("Tank", at)
                  : std::string(c.what) == "armoured car" ? h.Place<ArmoredCarCtrl>("Car", at)
                                                          : h.Place("Soldier", at);
    h.combo->OnHulkAnimCallBack(0);
    EXPECT_EQ(body->hits, c.hit ? 1 : 0) << c.what << " at " << c.distance;
  }
}

TEST(MeleeCombos, HitTableGivesEachIndexItsDamageAndText) {
  const struct {
    int index, damage;
    const char* text;
  } table[] = {{0, 30, "普通攻击1段"}, {1, 30, "普通攻击2段"}, {2, 40, "普通攻击3段"}, {3, 30, "持物攻击1段"},
               {4, 30, "持物攻击2段"}, {5, 40, "持物攻击3段"}, {6, 10, ""},           {-1, 10, ""}};
  for (const auto& row : table) {
    EXPECT_EQ(MeleeCombos::HitDamage(row.index), row.damage) << row.index;
    EXPECT_STREQ(MeleeCombos::HitText(row.index), row.text) << row.index;
  }
}

// A corpse waiting for its removal and an enemy that is gone are passed over: the punch finds the living one
// behind them.
TEST(MeleeCombos, AComboNeverTargetsADeadOrGoneEnemy) {
  MeleeHero h;
  Dummy* corpse = h.Place("Corpse", h.hero->position() + Vec3(0, 0, 1));
  corpse->HP = 0;
  Dummy* gone = h.Place("Gone", h.hero->position() + Vec3(0, 0, 1.5f));
  h.s.world().DestroyImmediate(&gone->object());
  Dummy* alive = h.Place("Alive", h.hero->position() + Vec3(0, 0, 2.5f));
  h.combo->OnHulkAnimCallBack(0);
  EXPECT_EQ(corpse->hits, 0);
  EXPECT_EQ(alive->hits, 1);
  // The mech the hero stands beside (and may board) is not punched either.
  Dummy* mech = h.Place("Mech", h.hero->position() + Vec3(0, 0, 0.5f));
  h.s.gm().IS = mech->object().handle();
  h.combo->OnHulkAnimCallBack(0);
  EXPECT_EQ(mech->hits, 0);
  EXPECT_EQ(alive->hits, 2);
  // Nothing in reach: a swing into the air, and the game goes on.
  h.s.world().DestroyImmediate(&alive->object());
  h.combo->OnHulkAnimCallBack(0);
  EXPECT_EQ(corpse->hits + mech->hits, 0);
}

// One full combo wrecks a traffic car standing beside the hero (100 hit points: 30 + 30 + 40), and the
// wreck is thrown.
TEST(MeleeCombos, AComboAgainstACarThrowsIt) {
  MeleeHero h;
  SceneObject* car = h.s.Spawn("TrafficCar_Sedan_Red", h.hero->position() + Vec3(2.5f, -1.1f, 0), {0, 0, 0});
  ASSERT_TRUE(car);
  h.s.Step(0.6f);  // the car registers once it has settled
  ASSERT_EQ(h.s.gm().GetCar(), car);
  const Vec3 before = car->position();
  for (int stage = 0; stage < 3; ++stage) {
    h.Press();
    h.s.Step(0.3f);
  }
  ASSERT_TRUE(h.s.StepUntil([&] { return h.combo->attackStage == 0; }, 2.0f));
  EXPECT_TRUE(h.s.logs().ContainsLine("普通攻击3段"));
  h.s.Step(0.5f);
  EXPECT_GT(Distance(car->position(), before), 1.0f) << "the wreck flies off";
  EXPECT_EQ(h.s.gm().GetCar(), nullptr) << "a wreck is no target";
}

// A body whose animation controller lacks the attack states and layer: the engine's fixed lines say what is
// missing, the combo still counts and resets, and the game goes on.
TEST(MeleeCombos, AMissingAttackStateIsReportedAndTheGameGoesOn) {
  Scenario s({.scene = kStreet});
  SceneObject* body = s.world().CreateObject("Brawler");
  body->AddBehaviour<Animator>([](Animator& a) {
    ReadContext ctx;
    ReadContent(Json("Civilian"), a.controller, ctx);
  });
  auto* combo = body->AddBehaviour<MeleeCombos>();
  s.Frame();
  combo->OnMeleeAttackBtnDown();
  EXPECT_EQ(combo->attackStage, 1);
  EXPECT_TRUE(s.logs().Contains("\"Atk_1\"")) << "the missing state is named";
  combo->OnHulkAnimCallBack(0);
  combo->OnHulkAnimEnd(1);
  EXPECT_EQ(combo->attackStage, 0);
  EXPECT_TRUE(s.logs().ContainsLine("重置攻击"));
  s.Step(0.5f);
}

// The ground pound takes the attack layer in the middle of a combo: punches pressed while it plays leave it
// to finish (so it gives the stick back), and once it is over the fight button starts a new combo instead
// of waiting for the end of the one it cut short.
TEST(MeleeCombos, AGroundPoundCuttingAComboLeavesTheFightButtonWorking) {
  MeleeHero h;
  Dummy* near = h.Place("Near", h.hero->position() + Vec3(0, 0, 2));
  h.Press();
  ASSERT_TRUE(h.s.StepUntil([&] { return near->hits == 1; }, 0.5f));
  h.Press();  // asks for the second attack, which the pound then cuts off
  h.anim->Play(MeleeCombos::kPoundState, MeleeCombos::kAttackLayer);  // as the skill controller's pound does
  h.anim->SetLayerWeight(MeleeCombos::kAttackLayer, 1);
  h.s.Step(0.5f);
  h.combo->freeMove = true;
  h.hero->GetBehaviour<PlayerCtrl>()->lockMove = true;  // the pound's start event holds the stick
  h.Press();
  h.s.Step(0.05f);
  EXPECT_TRUE(h.anim->GetCurrentAnimatorStateInfo(MeleeCombos::kAttackLayer).IsName(MeleeCombos::kPoundState))
      << "a punch does not cut the pound short";
  ASSERT_TRUE(h.s.StepUntil([&] { return !h.hero->GetBehaviour<PlayerCtrl>()->lockMove; }, 1.5f))
      << "the pound's recovery gives the stick back";
  h.s.Step(0.5f);
  const int before = near->hits;
  h.Press();
  ASSERT_TRUE(h.s.StepUntil([&] { return near->hits == before + 1; }, 0.6f)) << "the fight button punches again";
  EXPECT_TRUE(h.anim->GetCurrentAnimatorStateInfo(MeleeCombos::kAttackLayer).IsName("Atk_1"));
  ASSERT_TRUE(h.s.StepUntil([&] { return h.combo->attackStage == 0; }, 1.5f));
  // A pound from no combo at all, and a punch pressed while it plays: the pound goes on to its end.
  h.anim->Play(MeleeCombos::kPoundState, MeleeCombos::kAttackLayer);
  h.anim->SetLayerWeight(MeleeCombos::kAttackLayer, 1);
  h.s.Step(0.5f);
  h.Press();
  h.s.Step(0.05f);
  EXPECT_TRUE(h.anim->GetCurrentAnimatorStateInfo(MeleeCombos::kAttackLayer).IsName(MeleeCombos::kPoundState));
  EXPECT_TRUE(h.s.StepUntil([&] { return !h.hero->GetBehaviour<PlayerCtrl>()->lockMove; }, 1.5f));
}

TEST(MeleeCombos, TheStickDecidesWhetherTheLegsPunchToo) {
  MeleeHero h;
  AvatarMask* mask = h.combo->avatarMask.get();
  ASSERT_TRUE(mask) << "the attack layer's mask";
  h.combo->OnMoveChange({0, 0, 0});
  h.Press();
  EXPECT_TRUE(mask->GetHumanoidBodyPartActive(AvatarMaskBodyPart::LeftLeg));
  h.combo->OnMoveChange({0.5f, 0.5f, 0});
  h.Press();
  EXPECT_FALSE(mask->GetHumanoidBodyPartActive(AvatarMaskBodyPart::RightLeg));
  // The ground pound holds the legs: the stick no longer changes the standing flag.
  h.combo->freeMove = true;
  h.combo->OnMoveChange({0, 0, 0});
  EXPECT_FALSE(h.combo->isIdle);
}

}  // namespace
}  // namespace hc::test
