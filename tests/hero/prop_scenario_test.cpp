// The melee hero's props in the shipped city, played through the HUD: a telegraph pole picked up beside the
// street, swung by the held-object combo and thrown at a soldier; a burning tank's gun torn off and thrown at
// an armoured car; and the view's shake, which the settings' shake switch silences.
#include <gtest/gtest.h>

#include "city/throwable_prop.h"
#include "core/feature_tally.h"
#include "enemies/damageable.h"
#include "enemies/gun.h"
#include "enemies/tank_ctrl.h"
#include "hero/camera_shake.h"
#include "hero/prop_carrier.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "skills/skill_controller.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

constexpr float kFrame = 1.0f / 30;

int HP(SceneObject* o) {
  Damageable* d = o ? o->GetBehaviourInChildren<Damageable>() : nullptr;
  return d ? d->GetHP() : -1;
}

bool Shown(Scenario& s, const char* control) {
  SceneObject* o = s.world().FindByName(std::string("GameUI/Canvas/MainPanel/HulkFitBtn/") + control);
  return o && o->activeInHierarchy();
}

// A tap on a HUD control, and the frame that delivers it.
bool Tap(Scenario& s, std::string_view control) {
  const bool found = s.Tap(control);
  s.Frame();
  return found;
}

int Count(Scenario& s, std::string_view feature) { return s.world().Service<FeatureTally>().count(feature); }

// Warnings and errors (or errors only) logged so far.
size_t Complaints(const Scenario& s, bool warningsToo) {
  size_t n = 0;
  for (const LogLine& l : s.logs().lines()) n += l.level == LogLevel::Error || (warningsToo && l.level == LogLevel::Warning);
  return n;
}

// The melee hero in the city, standing on the sidewalk two steps from a telegraph pole.
struct PoleSide {
  Scenario s{{.scene = "GameScene", .isHulk = true, .frameSeconds = kFrame}};
  SceneObject* hero = nullptr;
  SceneObject* pole = nullptr;
  PoleSide() {
    EXPECT_TRUE(s.loaded()) << s.error();
    s.Step(0.5f);
    // The pole nearest the hero's spot.
    const Vec3 spot = s.Hero()->position();
    float best = 1e9f;
    for (ThrowableProp* p : s.world().FindObjectsOfType<ThrowableProp>()) {
      if (p->articlesType != PropType::TelegraphPole) continue;
      const float d = Distance(p->object().position(), spot);
      if (d < best) best = d, pole = &p->object();
    }
    if (!pole) return;
    const Vec3 at = pole->position();
    hero = s.SpawnHero({at.x + 2, 1.1f, at.z});
    s.Step(0.3f);
  }
  PropCarrier* carrier() const { return hero->GetBehaviour<PropCarrier>(); }
  // Straight ahead of the hero, on the ground.
  Vec3 Ahead(float d) const {
    const Vec3 f = glm::normalize(Vec3(hero->forward().x, 0, hero->forward().z));
    return Vec3(hero->position().x, 0, hero->position().z) + f * d;
  }
};

TEST(Props, APolePickedUpAndThrownAtASoldierDealsItsDamageAndLiesWhereItFell) {
  PoleSide f;
  ASSERT_TRUE(f.pole && f.hero);
  Scenario& s = f.s;
  EXPECT_FALSE(Shown(s, "ThrowThingBtn"));
  ASSERT_TRUE(Shown(s, "GetThingBtn")) << "the HUD offers the pole in reach";
  ASSERT_TRUE(Tap(s, "GetThingBtn"));
  s.Step(0.1f);
  EXPECT_TRUE(f.pole->IsChildOf(f.hero)) << "the pole is in the hero's hands";
  EXPECT_EQ(f.carrier()->held(), f.pole->GetBehaviour<ThrowableProp>());
  EXPECT_FALSE(Shown(s, "GetThingBtn"));
  ASSERT_TRUE(Shown(s, "ThrowThingBtn"));
  for (Collider* c : f.pole->GetBehavioursInChildren<Collider>(true)) EXPECT_FALSE(c->enabled()) << "held, it collides with nothing";

  SceneObject* soldier = s.Spawn("Soldier", f.Ahead(12));
  ASSERT_TRUE(soldier);
  s.Step(0.6f);  // it joins the hunt
  const int full = HP(soldier);
  ASSERT_GT(full, ThrowableProp().idamage);
  ASSERT_TRUE(Tap(s, "ThrowThingBtn"));
  EXPECT_EQ(Count(s, "propThrown"), 1);
  EXPECT_FALSE(f.pole->IsChildOf(f.hero));
  ASSERT_TRUE(s.StepUntil([&] { return HP(soldier) < full; }, 2)) << "the pole never reached the soldier";
  EXPECT_EQ(HP(soldier), full - ThrowableProp().idamage);
  s.Step(2);
  EXPECT_EQ(HP(soldier), full - ThrowableProp().idamage) << "one throw, one blow";
  // It came down near the soldier, lying on the street, solid again: a prop to pick up once more.
  EXPECT_LT(f.pole->position().y, 0.5f);
  EXPECT_LT(Distance(Vec3(f.pole->position().x, 0, f.pole->position().z), f.Ahead(12)), 6);
  for (Collider* c : f.pole->GetBehavioursInChildren<Collider>(true)) EXPECT_TRUE(c->enabled());
  EXPECT_FALSE(f.pole->GetBehaviour<ThrowableProp>()->isAttacking);
  EXPECT_EQ(Complaints(s, true), 0u);
}

TEST(Props, WithAPoleInHandTheAttackButtonSwingsTheHeldObjectCombo) {
  PoleSide f;
  ASSERT_TRUE(f.pole && f.hero);
  Scenario& s = f.s;
  ASSERT_TRUE(Tap(s, "GetThingBtn"));
  s.Step(0.1f);
  SceneObject* soldier = s.Spawn("Soldier", f.Ahead(2));
  ASSERT_TRUE(soldier);
  s.Step(0.6f);  // it joins the hunt
  const ObjectRef target = soldier->handle();
  const int full = HP(soldier);
  std::vector<int> seen;  // the soldier's hit points after each swing that changed them
  // The button pressed again while each swing plays: the combo goes on to its next swing.
  for (int i = 0; i < 12 && !s.logs().Contains("持物攻击3段"); ++i) {
    ASSERT_TRUE(Tap(s, "FitBtn"));
    for (int k = 0; k < 8; ++k) {
      s.Frame();
      const int hp = target.get() ? HP(target.get()) : 0;
      if (hp != (seen.empty() ? full : seen.back())) seen.push_back(hp);
    }
  }
  s.Step(1);
  EXPECT_EQ(s.logs().CountContaining("持物攻击1段"), 1u);
  EXPECT_EQ(s.logs().CountContaining("持物攻击2段"), 1u);
  EXPECT_EQ(s.logs().CountContaining("持物攻击3段"), 1u);
  EXPECT_EQ(s.logs().CountContaining("普通攻击"), 0u) << "with something in hand the punches are the held ones";
  ASSERT_FALSE(seen.empty()) << "no swing landed";
  EXPECT_EQ(seen.front(), full - 30) << "the first swing deals the held combo's first blow";
  EXPECT_TRUE(f.pole->IsChildOf(f.hero)) << "swinging keeps it in hand";
}

TEST(Props, ABurningTanksGunIsTornOffCarriedAndThrownAtAnArmouredCar) {
  PoleSide f;
  ASSERT_TRUE(f.hero);
  Scenario& s = f.s;
  // Away from the pole, so only the tank is in reach.
  f.hero->SetPosition(f.hero->position() + Vec3(0, 0, 8));
  s.Step(0.2f);
  SceneObject* tank = s.Spawn("Tank", f.Ahead(5));
  ASSERT_TRUE(tank);
  s.Step(0.6f);
  auto* ctrl = tank->GetBehaviour<TankCtrl>();
  ASSERT_TRUE(ctrl);
  const ObjectRef hull = tank->Find("Hull")->handle();
  EXPECT_FALSE(Shown(s, "GetThingBtn")) << "a whole tank keeps its gun";
  s.world().SendMessage(*tank, "BeAttack", 320);  // beaten down to its fire
  s.Step(0.1f);
  ASSERT_TRUE(Shown(s, "GetThingBtn"));
  EXPECT_EQ(s.world().FindByName("GameUI/Canvas/MainPanel/HulkFitBtn/GetThingBtn/Text")->GetBehaviour<Text>()->text,
            "拆炮管");
  ASSERT_TRUE(Tap(s, "GetThingBtn"));
  EXPECT_LE(ctrl->HP, 0) << "torn off, the gun wrecks the tank";
  EXPECT_TRUE(ctrl->isTerminates);
  ThrowableProp* barrel = f.carrier()->held();
  ASSERT_TRUE(barrel);
  EXPECT_EQ(barrel->articlesType, PropType::TankBarrel);
  EXPECT_NEAR(Distance(barrel->object().localPosition(), Vec3(4.109298f, 17.20366f, 2.767231f)), 0, 1e-3f)
      << "in its carrying pose";
  s.Step(ctrl->kPartSeconds + 1);
  ASSERT_TRUE(f.carrier()->held()) << "the wreck's other parts are gone, the barrel is kept";
  EXPECT_FALSE(hull.get());

  SceneObject* car = s.Spawn("ArmoredCar", f.Ahead(14));
  ASSERT_TRUE(car);
  s.Step(0.6f);
  const int full = HP(car);
  ASSERT_TRUE(Tap(s, "ThrowThingBtn"));
  ASSERT_TRUE(s.StepUntil([&] { return HP(car) < full; }, 2)) << "the barrel never reached the armoured car";
  EXPECT_EQ(HP(car), full - barrel->idamage);
  EXPECT_EQ(barrel->idamage, ThrowableProp::kBarrelVehicleDamage) << "a barrel is as heavy on an armoured car";
  EXPECT_EQ(Count(s, "propThrown"), 1);
  EXPECT_EQ(Complaints(s, false), 0u);
}

// The ground pound shakes the picture; switched off in the settings, the next one does not.
TEST(CameraShake, TheGroundPoundShakesTheViewUnlessTheSettingsSwitchItOff) {
  Scenario s({.scene = "GameScene", .isHulk = true, .frameSeconds = kFrame});
  ASSERT_TRUE(s.loaded()) << s.error();
  s.Step(0.5f);
  Camera* cam = Camera::main(s.world());
  ASSERT_TRUE(cam);
  auto poundShakes = [&] {
    EXPECT_TRUE(Tap(s, "HulkSkill0"));
    float most = 0;
    for (float t = 0; t < 1.5f; t += kFrame) {
      s.Frame();
      most = std::max(most, glm::length(cam->drawnOffset));
    }
    return most > 1e-3f;
  };
  EXPECT_TRUE(poundShakes());
  EXPECT_EQ(Count(s, "cameraShake"), 1);

  ASSERT_TRUE(Tap(s, "SettingBtn"));
  s.Step(0.1f);
  if (auto* net = s.world().Service<AdService>().simulated(); net && net->screen().showing) net->Close();
  s.Step(0.1f);
  ASSERT_TRUE(Tap(s, "ShakeBtn"));
  EXPECT_FALSE(s.vars().gameDefaultConfig.isShaking);
  ASSERT_TRUE(Tap(s, "CloseBtn"));
  s.Step(3);  // the skill's cooldown
  EXPECT_FALSE(poundShakes()) << "the switch silences it";
  EXPECT_EQ(Count(s, "cameraShake"), 1) << "a silenced shake is not one";
  s.vars().gameDefaultConfig.isShaking = true;
}

// The flying hero's gun shakes the picture with each salvo of its missiles (the view's own shaker, as the
// gun names none).
TEST(CameraShake, TheHerosGunShakesThePictureWithEachSalvo) {
  Scenario s({.scene = "GameScene", .isHulk = false, .frameSeconds = kFrame});
  ASSERT_TRUE(s.loaded()) << s.error();
  s.Step(0.5f);
  auto* skills = s.Hero()->GetBehaviourInChildren<SkillController>(true);
  ASSERT_TRUE(skills && skills->Gun);
  EXPECT_TRUE(skills->Gun->CameraShake);
  skills->Gun->FireMissileSalvoStart(s.Hero()->position() + s.Hero()->forward() * 20.0f, [] {});
  Camera* cam = Camera::main(s.world());
  float most = 0;
  for (float t = 0; t < 0.3f; t += kFrame) {
    s.Frame();
    most = std::max(most, glm::length(cam->drawnOffset));
  }
  EXPECT_GT(most, 1e-3f);
  EXPECT_EQ(Count(s, "cameraShake"), 1) << "one salvo, one shake";
}

}  // namespace
}  // namespace hc::test
