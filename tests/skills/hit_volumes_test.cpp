// The hit volumes the skills' effects carry, each in a small stage of its own: what enters or stays in
// them is hurt by its tag, for as long as the volume is live.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "skill_arena.h"
#include "skills/blast_volume.h"
#include "skills/lightning_strike.h"
#include "skills/beam_damage_volume.h"
#include "skills/thrown_energy_ball.h"

namespace hc::test {
namespace {

// A target that counts the damage it receives.
class Target : public Behaviour {
 public:
  // The sum and the number of hits are kept apart so that a test can check the amount of a single
  // hit as well as the total.
  int taken = 0;
  int hits = 0;
  int broken = 0;
  HC_FIELDS(Target)
  HC_OPERATIONS(BeAttack, Broken)
  void BeAttack(int amount) {
    taken += amount;
    ++hits;
  }
  void Broken() { ++broken; }
};

class HitVolumes : public ::testing::Test {
 protected:
  HitVolumes() : s({.scene = "ArenaScene", .isHulk = true}) { s.Step(0.1f); }

  // A box that moves into the volume at `at` from 3 units aside, tagged as asked.
  Target* Walker(const char* tag, const Vec3& at) {
    SceneObject* o = s.world().CreateObject(std::string("Target_") + tag);
    o->SetTag(tag);
    // The start lies outside every volume used here: the widest has radius 2, and the half-unit
    // box reaches no nearer than 2.75. Entering is therefore a separate event that MoveIn() sets
    // off.
    o->SetPosition(at + Vec3(3, 0, 0));
    o->AddBehaviour<BoxCollider>([](BoxCollider& b) { b.size = Vec3(0.5f); });
    o->AddBehaviour<Rigidbody>([](Rigidbody& r) {
      r.isKinematic = true;
      r.useGravity = false;
    });
    movers_.push_back({o->handle(), at});
    return o->AddBehaviour<Target>();
  }
  // Puts all walkers at their goals at once, without travel. It goes through handles, so a target
  // destroyed in the meantime is skipped.
  void MoveIn() {
    for (auto& [o, at] : movers_)
      if (SceneObject* p = o.get()) p->SetPosition(at);
  }
  SceneObject* Volume(const char* name, const Vec3& at, float radius) {
    SceneObject* v = s.world().CreateObject(name);
    v->SetPosition(at);
    // Only the trigger and its body are made here; the test adds the behaviour that does the
    // damage. A trigger reports overlaps without pushing the targets away.
    v->AddBehaviour<SphereCollider>([radius](SphereCollider& c) {
      c.isTrigger = true;
      c.radius = radius;
    });
    v->AddBehaviour<Rigidbody>([](Rigidbody& r) {
      r.isKinematic = true;
      r.useGravity = false;
    });
    return v;
  }

  Scenario s;
  std::vector<std::pair<ObjectRef, Vec3>> movers_;
};

// What one tag should receive: the damage in points and the number of Broken calls.
struct BlastCase {
  const char* tag;
  int taken;
  int broken;
};

TEST_F(HitVolumes, BlastHurtsByTagWhileLive) {
  const Vec3 at(20, 1, 20);
  SceneObject* v = Volume("Blast", at, 1);
  v->AddBehaviour<BlastVolume>([](BlastVolume& e) { e.idamage = 50; });
  // With a damage of 50, a car takes double, 100. A breakable building takes no points and gets
  // one Broken call instead, and an untagged box gets nothing. Exact totals also show that staying
  // inside does not hurt again.
  const BlastCase cases[] = {{"Enemy", 50, 0}, {"Vehicle", 50, 0}, {"Car", 100, 0}, {"BuildingCanBroken", 0, 1},
                             {"Untagged", 0, 0}};
  std::vector<Target*> targets;
  for (const BlastCase& c : cases) targets.push_back(Walker(c.tag, at));
  s.Step(0.1f);
  MoveIn();
  s.Step(0.2f);
  for (size_t i = 0; i < targets.size(); ++i) {
    EXPECT_EQ(targets[i]->taken, cases[i].taken) << cases[i].tag;
    EXPECT_EQ(targets[i]->broken, cases[i].broken) << cases[i].tag;
  }
}

TEST_F(HitVolumes, BlastEnteredAfterHalfASecondHurtsNothing) {
  const Vec3 at(20, 1, -20);
  SceneObject* v = Volume("Blast", at, 1);
  v->AddBehaviour<BlastVolume>();
  Target* late = Walker("Enemy", at);
  // The volume is still there at 0.6 s but its half second is over, so entering it now must do
  // nothing.
  s.Step(0.6f);
  MoveIn();
  s.Step(0.3f);
  EXPECT_EQ(late->taken, 0);
}

TEST_F(HitVolumes, LightningStrikesWhileItsBoxIsLiveThenHides) {
  const Vec3 at(-20, 1, 20);
  SceneObject* v = s.world().CreateObject("Lightning");
  v->SetPosition(at);
  v->AddBehaviour<BoxCollider>([](BoxCollider& b) {
    b.isTrigger = true;
    b.size = Vec3(2);
  });
  v->AddBehaviour<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
  v->AddBehaviour<LightningStrike>();
  Target* enemy = Walker("Enemy", at);
  Target* car = Walker("Car", at);
  // Tagged as the player, it stands in the same box as the others and must be spared.
  Target* other = Walker("Player", at);
  s.Step(0.1f);
  MoveIn();
  s.Step(0.2f);
  EXPECT_EQ(enemy->taken, 400);
  EXPECT_EQ(car->taken, 400);
  EXPECT_EQ(other->taken, 0);
  // 1.1 s after the start the strike must have switched its own object off.
  s.Step(0.8f);
  EXPECT_FALSE(v->activeSelf()) << "hidden 0.5 s after its box went off";
}

TEST_F(HitVolumes, BeamVolumeHitsTwentyEveryThirdStayReportInTurn) {
  const Vec3 at(-20, 1, -20);
  SceneObject* v = Volume("BeamEnd", at, 2);
  v->AddBehaviour<BeamDamageVolume>();
  Target* a = Walker("Enemy", at);
  // Half a unit beside the first target and still well inside radius 2, so both report a stay on
  // every physics step.
  Target* b = Walker("Car", at + Vec3(0, 0, 0.5f));
  Target* c = Walker("Untagged", at);
  MoveIn();
  s.Step(1);
  // Two targets report once per fixed step: with a step of 0.02 s that is 100 reports in a second
  // and about 33 hits. Rounding matters because a plain cast could cut 49.99 down to 49. The
  // untagged box is left out of the count.
  const int reports = 2 * static_cast<int>(std::lround(1 / s.world().time().fixedDeltaTime));
  EXPECT_NEAR(a->hits + b->hits, reports / 3, 2);
  // With reports a, b, a, b, a, b the third falls on a and the sixth on b. A count of its own for
  // each target would give the same totals, but in that case the hits would not alternate.
  EXPECT_NEAR(a->hits, b->hits, 1) << "the shared count makes them take turns";
  EXPECT_EQ(a->taken, 20 * a->hits);
  EXPECT_EQ(c->hits, 0);
}

TEST_F(HitVolumes, EnergyBallFliesThroughLayerEightAndBurstsOnTheNextWall) {
  auto wall = [&](const char* name, float z, int layer) {
    SceneObject* w = s.world().CreateObject(name);
    w->SetPosition(Vec3(24, 2, z));  // along a street, clear of the buildings
    w->SetLayer(layer);
    w->AddBehaviour<BoxCollider>([](BoxCollider& b) { b.size = Vec3(6, 6, 0.5f); });
    return w;
  };
  wall("Glass", 30, ThrownEnergyBall::kPassThroughLayer);
  wall("Wall", 40, 0);
  SceneObject* ball = s.Spawn("EnergyBall", {24, 2, 25});
  ASSERT_TRUE(ball);
  // A ball spawned directly has not been thrown, so the test switches on its collider, behaviour
  // and body itself before giving it a speed.
  ball->GetBehaviour<SphereCollider>()->SetEnabled(true);
  ball->GetBehaviour<ThrownEnergyBall>()->SetEnabled(true);
  auto* body = ball->GetBehaviour<Rigidbody>();
  body->SetEnabled(true);
  // At 20 units a second from z = 25 it meets the first wall after about 0.25 s and the second
  // after about 0.75 s, both within the waits below.
  body->SetVelocity(Vec3(0, 0, 20));
  ObjectRef ref = ball->handle();
  // The handle is tested first, so the ball's position is not read once it has burst. Past z = 32
  // it is clear of the first wall.
  ASSERT_TRUE(s.StepUntil([&] { return !ref || ball->position().z > 32; }, 1));
  ASSERT_TRUE(ref) << "it burst on the layer-8 wall";
  EXPECT_TRUE(s.StepUntil([&] { return !ref; }, 1)) << "it never burst on the wall behind";
}

}  // namespace
}  // namespace hc::test
