/*
 * Checks which target the overlay locks, where its crosshair and aim point go, and how it marks
 * enemies on and off screen. The fixture spawns the overlay in a small street scene and hands the
 * game manager a bare hero object. Tests place targets relative to the camera, which decides what
 * is in view, and place the hero separately, since reach is measured from it. Results appear only
 * after a frame has run, in the game manager's fields and the marker objects. A second fixture
 * adds a squad whose enemy list feeds the markers.
 */
#include <gtest/gtest.h>

#include <spdlog/fmt/fmt.h>

#include "core/hero_attackers.h"
#include "enemies/enemy_squad.h"
#include "enemies/damageable.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "support/scenario.h"
#include "ui/targeting_overlay.h"

namespace hc::test {
namespace {

const std::string kStreet = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/HeroStreet.json";

// A target with hit points and nothing else.
class Dummy : public Behaviour, public Damageable {
 public:
  int hp = 10;
  HC_FIELDS(Dummy, hp)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int d) override { hp -= d; }
  // The lone co_return makes this a coroutine that finishes without waiting; with an empty body it
  // would be a plain function that returns no value.
  Sequence HideHP() override { co_return; }
  void BloodShow() override {}
  void Die() override {}
  int GetHP() override { return hp; }
};

// The street with its camera, the overlay canvas and a stand-in hero the overlay measures from.
class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.loaded()) << s.error();
    overlay = s.Spawn("Canvas_Secound", {0, 0, 0})->GetBehaviour<TargetingOverlay>();
    hero = s.world().CreateObject("Hero");
    hero->SetTag("Player");
    s.gm().Player(hero);
    cam = Camera::main(s.world());
    ASSERT_TRUE(cam);
  }
  // A point `ahead` units down the middle of the view.
  Vec3 Centre(float ahead) const { return cam->object().position() + cam->object().forward() * ahead; }
  // Just off the middle: a target exactly under the crosshair's rest reads as no lock.
  Vec3 NearCentre(float ahead) const { return Centre(ahead) + cam->object().right() * 0.3f; }
  // Both tag and name count for the lock: an object tagged "Car" can be locked, but not when it is
  // named "Door". The object belongs to the world, so tests remove it through DestroyImmediate.
  SceneObject* Target(const char* tag, const Vec3& at, int hp = 10, const char* name = "Target") {
    SceneObject* o = s.world().CreateObject(name);
    o->SetTag(tag);
    o->SetPosition(at);
    o->AddBehaviour<Dummy>()->hp = hp;
    return o;
  }
  SceneObject* Crosshair() { return overlay->object().Find("zhunXin"); }

  // gtest builds a new fixture for each test, so no target or lock carries over from one to the
  // next. The raw pointers below lead into this scenario's world and are set in SetUp.
  Scenario s{{.scene = kStreet, .isHulk = false}};
  TargetingOverlay* overlay = nullptr;
  SceneObject* hero = nullptr;
  Camera* cam = nullptr;
};

TEST_F(Overlay, LocksOnlyWhatIsInReachAliveInTheBoxAndNotADoor) {
  struct Case {
    const char* what;
    const char* tag;
    const char* name;
    float heroDistance;
    float sideways;  // viewport-x shift, in units at 20 ahead
    int hp;
    bool locked;
  } cases[] = {
      {"enemy at 49", "Enemy", "Soldier", 49, 0, 10, true},
      {"enemy at 50", "Enemy", "Soldier", 50, 0, 10, false},
      {"car in the middle", "Car", "Car", 10, 0, 10, true},
      {"a door", "Car", "Door", 10, 0, 10, false},
      {"enemy off to the side", "Enemy", "Soldier", 10, 5, 10, false},
      {"dead enemy", "Enemy", "Soldier", 10, 0, 0, false},
      {"untagged", "Untagged", "Crate", 10, 0, 10, false},
  };
  for (const Case& c : cases) {
    Vec3 at = NearCentre(20) + cam->object().right() * c.sideways;
    // Stepping back from the target along one world axis makes the hero's distance exactly
    // heroDistance, while the target stays 20 ahead of the camera. So 49 against 50 tests reach
    // alone, and the limit itself is already out of reach.
    hero->SetPosition(at - Vec3(0, 0, c.heroDistance));
    SceneObject* t = Target(c.tag, at, c.hp, c.name);
    s.Step(0.3f);
    EXPECT_EQ(s.CrosshairTarget() == t, c.locked) << c.what;
    // The check above only says whether this target is the locked one; this one also fails if
    // anything else is locked in a case that expects no lock.
    EXPECT_EQ(s.gm().isLoackEnemy, c.locked) << c.what;
    // Removed so that it can't compete with the next case's target.
    s.world().DestroyImmediate(t);
  }
}

TEST_F(Overlay, TheCrosshairSnapsOntoTheNearestAndFollowsTheLockAway) {
  // From 5 ahead, the targets at 25 and 15 are about 20 and 10 away, both within reach, so
  // distance alone decides.
  hero->SetPosition(Centre(5));
  SceneObject* far = Target("Enemy", NearCentre(25));
  SceneObject* near = Target("Enemy", NearCentre(15));
  s.Step(0.3f);
  EXPECT_EQ(s.CrosshairTarget(), near);
  Vec3 onTarget = Crosshair()->localPosition();
  EXPECT_GT(glm::length(onTarget), 1) << "moved off its rest position onto the target";

  // The near one dies: the lock goes to the far one at once.
  LogCapture logs;
  // Health goes from 10 to 10 - 100 = -90, but the object stays in the world: the lock must leave
  // it because of its health, not because it vanished.
  near->SendMessage("BeAttack", 100);
  s.Frame();
  EXPECT_EQ(s.CrosshairTarget(), far);
  EXPECT_TRUE(logs.Contains("敌人生命值过低"));

  // The far one is gone: nothing is locked and the crosshair goes back to rest.
  s.world().DestroyImmediate(far);
  s.Step(0.3f);
  EXPECT_EQ(s.CrosshairTarget(), nullptr);
  EXPECT_FALSE(s.gm().isLoackEnemy);
  EXPECT_NEAR(glm::length(Crosshair()->localPosition()), 0, 1e-3f);
}

TEST_F(Overlay, OfEquallyNearTargetsTheLaterOneIsLocked) {
  hero->SetPosition(Centre(20) - Vec3(0, 0, 10));
  // Both targets are sqrt(0.5² + 10²), about 10.01, from the hero, so the tie goes to the one
  // created second.
  Target("Enemy", Centre(20) + Vec3(0.5f, 0, 0));
  SceneObject* later = Target("Enemy", Centre(20) - Vec3(0.5f, 0, 0));
  s.Frame();
  EXPECT_EQ(s.CrosshairTarget(), later);
}

TEST_F(Overlay, NothingIsLockedWhileTheOverlayIsFrozen) {
  hero->SetPosition(Centre(10));
  Target("Enemy", NearCentre(20));
  s.gm().lockTargetingOverlay = true;
  s.Step(0.3f);
  EXPECT_EQ(s.CrosshairTarget(), nullptr);
  EXPECT_FALSE(s.gm().isLoackEnemy);
  // The same target locks one frame after the release, which shows that only the freeze held it
  // back.
  s.gm().lockTargetingOverlay = false;
  s.Frame();
  EXPECT_NE(s.CrosshairTarget(), nullptr);
}

TEST_F(Overlay, TheAimPointIsTheSurfaceUnderTheCrosshairRaisedByOne) {
  s.Frame();
  // The camera looks down 30 degrees from 12 up: the middle of the view meets the street 24 ahead.
  Vec3 expected = Centre(24) + Vec3(0, 1, 0);
  // Half the pitch-and-height triangle gives the 24: 12 / sin 30° = 24. No target is placed, so
  // the crosshair is at rest in the middle.
  EXPECT_NEAR(glm::distance(s.gm().outPoint, expected), 0, 0.05f);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

class OverlayMarkers : public Overlay {
 protected:
  void SetUp() override {
    Overlay::SetUp();
    SceneObject* groupObject = s.world().CreateObject("MissionGroup");
    group = groupObject->AddBehaviour<EnemySquad>();
    group->SetEnabled(false);  // only its list of live enemies is used here
    overlay->bornEnemyGroup = Handle<EnemySquad>(group);
    markers = overlay->kuangTrans.get();
    hero->SetPosition(Centre(10));
  }
  EnemySquad* group = nullptr;
  SceneObject* markers = nullptr;
};

TEST_F(OverlayMarkers, MarksEachEnemyOnScreenOrAtTheBottomEdgeWhenBehind) {
  SceneObject* ahead = Target("Enemy", NearCentre(20));
  SceneObject* behind = Target("Enemy", cam->object().position() - cam->object().forward() * 10.0f);
  // Markers follow the order of this list: child 0 is for the enemy ahead, child 1 for the one
  // behind.
  group->enemyList = {ahead->handle(), behind->handle()};
  s.Frame();
  SceneObject* onScreen = markers->GetChild(0);
  SceneObject* edge = markers->GetChild(1);
  EXPECT_TRUE(onScreen->activeSelf());
  EXPECT_TRUE(edge->activeSelf());
  EXPECT_EQ(onScreen->GetBehaviour<Image>()->sprite.name, "Sign_OnScreen");
  EXPECT_EQ(edge->GetBehaviour<Image>()->sprite.name, "Sign_Edge");
  // A tenth of the 1080 pixel height is 108.
  EXPECT_NEAR(edge->position().y, 0.1f * 1080, 0.5f) << "a target behind the camera is shown at the bottom";
  Vec3 projected = cam->WorldToScreenPoint(ahead->position() + overlay->posOF);
  EXPECT_NEAR(glm::distance(Vec2(onScreen->position()), Vec2(projected)), 0, 0.5f);
  // The label measures from the hero, not the camera, and without the posOF shift: about 10.004
  // units here, shown as "10.0m".
  EXPECT_EQ(onScreen->GetBehaviourInChildren<Text>(true)->text,
            fmt::format("{:.1f}m", glm::distance(hero->position(), ahead->position())));
  for (size_t k = 2; k < markers->childCount(); ++k) EXPECT_FALSE(markers->GetChild(k)->activeSelf());
}

// An enemy that shoots the hero from out of sight (left, right, behind) is marked at that edge in the
// attackers' colour, the sign and its distance inside the screen, for a few seconds after its last hit.
TEST_F(OverlayMarkers, AnAttackerOutOfSightIsMarkedAtTheEdgeWithItsDistanceOnScreen) {
  const Vec3 eye = cam->object().position(), right = cam->object().right(), ahead = cam->object().forward();
  struct Case {
    const char* where;
    Vec3 at;
  } cases[] = {{"left", eye + ahead * 5.0f - right * 40.0f},
               {"right", eye + ahead * 5.0f + right * 40.0f},
               {"behind", eye - ahead * 15.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SceneObject* attacker = Target("Enemy", c.at);
    // The squad's list stays empty in this test, so the marker can only come from this note.
    HeroAttackers::Note(s.world(), *attacker);
    s.Frame();
    SceneObject* marker = markers->GetChild(0);
    ASSERT_TRUE(marker->activeSelf());
    EXPECT_EQ(marker->GetBehaviour<Image>()->sprite.name, "Sign_Edge");
    EXPECT_EQ(marker->GetBehaviour<Image>()->color, TargetingOverlay::kAttackerTint);
    for (const SceneObject* part : {marker, marker->Find("Distance")})
      for (const Vec3& corner : RectTransformUtility::GetWorldCorners(*part)) {
        EXPECT_GE(corner.x, -0.01f) << part->name();
        EXPECT_LE(corner.x, 1920.01f) << part->name();
        EXPECT_GE(corner.y, -0.01f) << part->name();
        EXPECT_LE(corner.y, 1080.01f) << part->name();
      }
    const float x = marker->position().x;
    if (std::string(c.where) == "left") EXPECT_LT(x, 1920 * 0.1f);
    if (std::string(c.where) == "right") EXPECT_GT(x, 1920 * 0.9f);
    // The attacker still exists at this point, so the marker goes out through time alone.
    s.Step(TargetingOverlay::kAttackerMarked + 0.1f);
    EXPECT_FALSE(marker->activeSelf()) << "an attacker silent for a while is no longer marked";
    s.world().DestroyImmediate(attacker);
  }
}

TEST_F(OverlayMarkers, AnEnemyThatIsGoneLeavesTheListAndThatFramePublishesNothing) {
  SceneObject* ahead = Target("Enemy", NearCentre(20));
  SceneObject* gone = Target("Enemy", NearCentre(30));
  // The entry to be dropped stands first, so the live enemy comes after it in the list.
  group->enemyList = {gone->handle(), ahead->handle()};
  s.Frame();
  ASSERT_EQ(s.CrosshairTarget(), ahead);
  s.world().DestroyImmediate(gone);
  // Cleared by hand so that a target published in the earlier frame can't pass for one published
  // in the next.
  s.gm().outPos = ObjectRef();
  s.Frame();
  EXPECT_EQ(group->enemyList.size(), 1u);
  EXPECT_EQ(s.CrosshairTarget(), nullptr) << "not published in the frame that dropped the entry";
  s.Frame();
  EXPECT_EQ(s.CrosshairTarget(), ahead);
}

}  // namespace
}  // namespace hc::test
