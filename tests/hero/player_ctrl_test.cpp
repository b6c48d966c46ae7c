/*
 * Drives the hero's movement, flight, targeting, contact damage and skins through a real street
 * scene, and reads results back from the animator, the transform and the shared game variables.
 * Most tests build a HeroOnStreet, change state on the controller or the game manager, then either
 * call a controller method and check at once or run frames so the hero's own updates react. Tests
 * about what happens at creation build a bare Scenario instead, because the variables, clock and
 * request hook have to be set before the hero is spawned.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "hero/player_ctrl.h"
#include "hero/player_event.h"
#include "platform/render/renderer.h"
#include "skills/skill_controller.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

const std::string kStreet = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/HeroStreet.json";

// A street with a hero already spawned and run for 0.3 s. The raw pointers are looked up once and
// belong to the scenario's world, so they must not outlive the fixture.
struct HeroOnStreet {
  explicit HeroOnStreet(bool isHulk, float frame = 1.0f / 60)
      : s({.scene = kStreet, .isHulk = isHulk, .frameSeconds = frame}) {
    hero = s.SpawnHero({0, 1.1f, 0});
    s.Step(0.3f);
    ctrl = hero->GetBehaviour<PlayerCtrl>();
    skills = hero->GetBehaviourInChildren<SkillController>();
    anim = ctrl->playerAnim.get();
  }
  Scenario s;
  SceneObject* hero = nullptr;
  PlayerCtrl* ctrl = nullptr;
  SkillController* skills = nullptr;
  Animator* anim = nullptr;
};

TEST(PlayerCtrl, StickDirectionSetsMoveDir) {
  HeroOnStreet h(true);
  struct Case {
    Vec2 stick;
    float moveDir;
  } cases[] = {
      {{0, -0.5f}, -180}, {{0.9f, -0.3f}, -180}, {{0.5f, 0.9f}, 0}, {{0.7f, 0.9f}, 63},
      {{-1, 0}, -90},     {{0.3f, 0.5f}, 27},    {{0, 0}, 0},
  };
  for (const Case& c : cases) {
    h.ctrl->Move(Vec3(c.stick, 0));
    EXPECT_NEAR(h.anim->GetFloat("MoveDir"), c.moveDir, 1e-3f) << c.stick.x << "," << c.stick.y;
  }
}

// A stick pushed exactly along one axis (a keyboard, a stick at its stop) moves the hero like any other.
TEST(PlayerCtrl, AStickAlongOneAxisMovesTheHero) {
  HeroOnStreet h(false);
  struct Case {
    Vec2 stick;
    Vec3 direction;
  } cases[] = {{{0, 1}, {0, 0, 1}}, {{0, -1}, {0, 0, -1}}, {{1, 0}, {1, 0, 0}}, {{-1, 0}, {-1, 0, 0}}};
  for (const Case& c : cases) {
    Vec3 before = h.hero->position();
    h.ctrl->Move(Vec3(c.stick, 0));
    Vec3 moved = h.hero->position() - before;
    // The dot product keeps only the part of the step along the expected axis, so a step the wrong
    // way comes out negative and fails.
    EXPECT_GT(glm::dot(moved, c.direction), 0.3f) << c.stick.x << "," << c.stick.y;
    EXPECT_FLOAT_EQ(h.anim->GetFloat("Speed"), 1);
  }
}

// The climb depends on the flight input and the time flown, not on the frame rate.
TEST(PlayerCtrl, FlightClimbIsTheSameAtAnyFrameRate) {
  float climbed[2];
  const float frames[2] = {1.0f / 30, 1.0f / 120};
  for (int i = 0; i < 2; ++i) {
    HeroOnStreet h(false, frames[i]);
    h.ctrl->isFly = true;
    h.ctrl->flayY = 2;
    float y0 = h.hero->position().y;
    h.s.Step(1);
    climbed[i] = h.hero->position().y - y0;
    EXPECT_FLOAT_EQ(h.anim->GetFloat("Speed"), 2);
  }
  // 2 x 5 x speed x speed x speedDefault / 60 units per second with the default speeds.
  EXPECT_NEAR(climbed[0], 2 * 5 * 125 / 60.0f, 0.5f);
  // One second is 30 frames in the first run and 120 in the second. The expected climb is about
  // 20.8 units, so the two may differ by roughly one unit.
  EXPECT_NEAR(climbed[0], climbed[1], 0.05f * climbed[0]);
}

// The cases bracket the floor limit: an input of -3 is cut to 0 at height 1.9 but kept at 2.1.
// Upward input passes unchanged even at height 1.
TEST(PlayerCtrl, FlyingHeroCannotDescendThroughTheFloor) {
  HeroOnStreet h(false);
  struct Case {
    float height, input, flayY;
  } cases[] = {{1, -3, 0}, {1, 3, 3}, {1.9f, -3, 0}, {2.1f, -3, -3}, {10, 4, 4}};
  for (const Case& c : cases) {
    Vec3 p = h.hero->position();
    h.hero->SetPosition({p.x, c.height, p.z});
    h.ctrl->MoveFly(c.input);
    EXPECT_FLOAT_EQ(h.ctrl->flayY, c.flayY) << "at " << c.height << " with " << c.input;
  }
}

// A blast or a car shoves the hero's body upward: the hero comes back down to the street instead of rising
// into the sky with the speed the shove gave its body (which has no gravity of its own).
TEST(PlayerCtrl, AShoveUpwardDoesNotSendTheHeroIntoTheSky) {
  for (bool hulk : {true, false}) {
    HeroOnStreet h(hulk);
    const float ground = h.hero->position().y;
    ASSERT_TRUE(h.ctrl->m_rigidbody);
    // Left unchecked, this speed would carry the body about 80 units up in the three seconds that
    // follow.
    h.ctrl->m_rigidbody->SetVelocity({0, 26.5f, 0});
    h.s.Step(3);
    EXPECT_LT(h.hero->position().y, ground + 1) << (hulk ? "melee" : "gun") << " hero";
  }
}

// The zero move has to come first, since the second move clears the timer that the first must
// leave alone.
TEST(PlayerCtrl, WalkingEndsTheSuperLaser) {
  HeroOnStreet h(false);
  h.s.gm().IsLayzer(true);
  h.skills->layzerTime = 7;
  h.ctrl->Move({0, 0, 0});
  EXPECT_FLOAT_EQ(h.skills->layzerTime, 7) << "standing keeps it";
  h.ctrl->Move({0.5f, 0.5f, 0});
  EXPECT_FLOAT_EQ(h.skills->layzerTime, 0);
}

// The stale hit points and crime level are written before the spawn, so the checks show that
// creating the hero is what resets them.
TEST(PlayerCtrl, CreatingTheHeroStartsAGame) {
  Scenario s({.scene = kStreet, .isHulk = true});
  s.vars().playerConfig.HP = 3;
  s.vars().playerConfig.PlayerCrimeLv = 2;
  ASSERT_TRUE(s.SpawnHero({0, 1.1f, 0}));
  EXPECT_EQ(s.HeroHP(), s.vars().playerConfig.defcultHP);
  EXPECT_EQ(s.vars().playerConfig.PlayerCrimeLv, 0);
  EXPECT_TRUE(s.vars().achievementInfos[0].isFinish);
}

class InterstitialTimer : public ::testing::Test {
 protected:
  // The request hook is shared by all heroes, and the test's lambda captures a local vector by
  // reference. Clearing it here keeps a later test from calling into a vector that no longer
  // exists.
  void TearDown() override { PlayerCtrl::InterstitialRequest() = nullptr; }
};

// In 130 s, requests a minute apart fall at about 60 s and 120 s, hence 2. The second and third
// cases sit one second either side of the five-day limit.
TEST_F(InterstitialTimer, AskedEveryMinuteFromTheFifthDayOn) {
  struct Case {
    LocalDateTime now;
    int requests;  // in 130 s of play
  } cases[] = {
      {{2023, 12, 31, 12, 0, 0}, 0},   // a clock before the fixed moment
      {{2024, 3, 6, 19, 50, 9}, 0},    // one second short of five days
      {{2024, 3, 6, 19, 50, 10}, 2},
      {{2025, 1, 1, 8, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    Scenario s({.scene = kStreet, .isHulk = false, .frameSeconds = 0.25f});
    s.world().clock().Fix(c.now);
    std::vector<std::string> placements;
    PlayerCtrl::InterstitialRequest() = [&](std::string_view p) { placements.emplace_back(p); };
    SceneObject* hero = s.SpawnHero({0, 1.1f, 0});
    s.Step(130);
    EXPECT_EQ(static_cast<int>(placements.size()), c.requests) << c.now.year << "-" << c.now.month << "-" << c.now.day;
    for (const auto& p : placements) EXPECT_EQ(p, "无");
    EXPECT_EQ(s.vars().achievementInfos[1].isFinish, c.requests > 0);
    EXPECT_EQ(hero->GetBehaviour<PlayerCtrl>()->isShiPin, c.requests == 0);
  }
}

// A day counts only once its last second has passed. Earlier dates give negative counts: 28
// February to 1 March 2024 spans the 29th, hence -2.
TEST(PlayerCtrl, DaysAreWholeAndTruncated) {
  const LocalDateTime from{2024, 3, 1, 19, 50, 10};
  EXPECT_EQ(PlayerCtrl::DaysSince(from, {2024, 3, 2, 19, 50, 9}), 0);
  EXPECT_EQ(PlayerCtrl::DaysSince(from, {2024, 3, 2, 19, 50, 10}), 1);
  EXPECT_EQ(PlayerCtrl::DaysSince(from, {2025, 3, 1, 19, 50, 10}), 365);  // 2024 is a leap year
  EXPECT_EQ(PlayerCtrl::DaysSince(from, {2024, 2, 28, 19, 50, 10}), -2);
}

// Counts "BeAttack" hits.
class HitProbe : public Behaviour {
 public:
  int hits = 0;
  int last = 0;
  HC_FIELDS(HitProbe)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int damage) {
    ++hits;
    last = damage;
  }
};

TEST(PlayerEvent, GunHeroFacesAndFiresAtTheLockedTarget) {
  HeroOnStreet h(false);
  SceneObject* target = h.s.world().CreateObject("Target");
  // Equal x and z offsets put the target at a yaw of 45 degrees. The 3 units of height would tilt
  // a hero that aimed straight at it, which the pitch check rules out.
  target->SetPosition(h.hero->position() + Vec3(10, 3, 10));
  h.s.gm().outPos = target->handle();
  h.s.Frame();
  EXPECT_TRUE(h.skills->isFiring);
  EXPECT_TRUE(h.anim->GetBool("IsFit"));
  EXPECT_NEAR(h.hero->eulerAngles().y, 45, 0.5f);
  EXPECT_NEAR(h.hero->eulerAngles().x, 0, 1e-3f) << "stays upright";
  h.s.gm().outPos = ObjectRef();
  h.s.Frame();
  EXPECT_FALSE(h.skills->isFiring);
  EXPECT_FALSE(h.anim->GetBool("IsFit"));
}

TEST(PlayerEvent, InvincibleMeleeHeroCrushesWhatItTouches) {
  HeroOnStreet h(true);
  struct Case {
    const char* tag;
    float distance;
    bool crushed;
  } cases[] = {{"Enemy", 1.9f, true}, {"Enemy", 2.1f, false}, {"Car", 2.9f, true}, {"Car", 3.1f, false},
               {"NPC", 0.5f, false}};
  std::vector<HitProbe*> probes;
  int i = 0;
  for (const Case& c : cases) {
    SceneObject* o = h.s.world().CreateObject(c.tag);
    o->SetTag(c.tag);
    // Spread round the hero so each is at its own distance from it only.
    float a = glm::radians(72.0f * i++);
    o->SetPosition(h.hero->position() + Vec3(std::cos(a), 0, std::sin(a)) * c.distance);
    probes.push_back(o->AddBehaviour<HitProbe>());
  }
  h.s.Frame();
  for (HitProbe* p : probes) EXPECT_EQ(p->hits, 0) << "not while mortal";
  h.s.gm().wuDiTime = true;
  h.s.Frame();
  for (size_t k = 0; k < probes.size(); ++k) {
    // Probes were added in case order, so index k matches both lists. Only whether a hit arrived
    // is checked, not how many.
    EXPECT_EQ(probes[k]->hits > 0, cases[k].crushed) << cases[k].tag << " at " << cases[k].distance;
    if (cases[k].crushed) {
      EXPECT_EQ(probes[k]->last, PlayerEvent::kCrushDamage);
    }
  }
}

TEST(PlayerEvent, WearingASkinDressesTheModelAndUnlocksItsMeleeSkill) {
  Scenario s({.scene = kStreet, .isHulk = true});
  auto& player = s.vars().playerConfig;
  ASSERT_GE(player.skinInfos.size(), 3u);
  player.nowUseMarital = player.skinInfos[2].spriteMaritalTexture;
  // Every skill is locked before the spawn, so the one found open afterwards, at the worn skin's
  // index 2, was opened by creating the hero.
  for (auto& skill : player.skillInfos_Hulk) skill.isLock = true;
  SceneObject* hero = s.SpawnHero({0, 1.1f, 0});
  auto renderers = hero->GetChild(0)->GetChild(0)->GetBehavioursInChildren<MeshRenderer>();
  ASSERT_FALSE(renderers.empty());
  for (MeshRenderer* r : renderers) EXPECT_EQ(r->material()->mainTexture(), player.nowUseMarital);
  for (size_t i = 0; i < player.skillInfos_Hulk.size(); ++i)
    EXPECT_EQ(player.skillInfos_Hulk[i].isLock, i != 2) << "skill " << i;
}

}  // namespace
}  // namespace hc::test
