#include <gtest/gtest.h>

#include "enemies/i_be_damage.h"
#include "platform/render/camera.h"
#include "support/scenario.h"
#include "ui/secound_ui.h"

namespace hc::test {
namespace {

const std::string kStreet = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/HeroStreet.json";

// A target with hit points and nothing else.
class Dummy : public Behaviour, public IBeDamage {
 public:
  int hp = 10;
  HC_FIELDS(Dummy, hp)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int d) override { hp -= d; }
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
    overlay = s.Spawn("Canvas_Secound", {0, 0, 0})->GetBehaviour<SecoundUi>();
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
  SceneObject* Target(const char* tag, const Vec3& at, int hp = 10, const char* name = "Target") {
    SceneObject* o = s.world().CreateObject(name);
    o->SetTag(tag);
    o->SetPosition(at);
    o->AddBehaviour<Dummy>()->hp = hp;
    return o;
  }
  SceneObject* Crosshair() { return overlay->object().Find("zhunXin"); }

  Scenario s{{.scene = kStreet, .isHulk = false}};
  SecoundUi* overlay = nullptr;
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
    hero->SetPosition(at - Vec3(0, 0, c.heroDistance));
    SceneObject* t = Target(c.tag, at, c.hp, c.name);
    s.Step(0.3f);
    EXPECT_EQ(s.CrosshairTarget() == t, c.locked) << c.what;
    EXPECT_EQ(s.gm().isLoackEnemy, c.locked) << c.what;
    s.world().DestroyImmediate(t);
  }
}

TEST_F(Overlay, TheCrosshairSnapsOntoTheNearestAndFollowsTheLockAway) {
  hero->SetPosition(Centre(5));
  SceneObject* far = Target("Enemy", NearCentre(25));
  SceneObject* near = Target("Enemy", NearCentre(15));
  s.Step(0.3f);
  EXPECT_EQ(s.CrosshairTarget(), near);
  Vec3 onTarget = Crosshair()->localPosition();
  EXPECT_GT(glm::length(onTarget), 1) << "moved off its rest position onto the target";

  // The near one dies: the lock goes to the far one at once.
  LogCapture logs;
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
  Target("Enemy", Centre(20) + Vec3(0.5f, 0, 0));
  SceneObject* later = Target("Enemy", Centre(20) - Vec3(0.5f, 0, 0));
  s.Frame();
  EXPECT_EQ(s.CrosshairTarget(), later);
}

TEST_F(Overlay, NothingIsLockedWhileTheOverlayIsFrozen) {
  hero->SetPosition(Centre(10));
  Target("Enemy", NearCentre(20));
  s.gm().lockSecoundUI = true;
  s.Step(0.3f);
  EXPECT_EQ(s.CrosshairTarget(), nullptr);
  EXPECT_FALSE(s.gm().isLoackEnemy);
  s.gm().lockSecoundUI = false;
  s.Frame();
  EXPECT_NE(s.CrosshairTarget(), nullptr);
}

TEST_F(Overlay, TheAimPointIsTheSurfaceUnderTheCrosshairRaisedByOne) {
  s.Frame();
  // The camera looks down 30 degrees from 12 up: the middle of the view meets the street 24 ahead.
  Vec3 expected = Centre(24) + Vec3(0, 1, 0);
  EXPECT_NEAR(glm::distance(s.gm().outPoint, expected), 0, 0.05f);
}

}  // namespace
}  // namespace hc::test
