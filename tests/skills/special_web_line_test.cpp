/*
 * Exercises the web line in two stages. The curve helpers are first called directly with
 * hand-worked points, including vertical and zero-length lines. A line spawned in a running scene
 * is then compared point by point with its own renderer: the drawn positions are the reference for
 * where each touch volume must lie. The same scene goes on to move an end, send a body through the
 * line and wait for it to switch off, so the frames stepped earlier count towards that last
 * timing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "skills/bezier_utils.h"
#include "skills/web_line.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

// Counts the "Wire" volumes it enters.
class Toucher : public Behaviour {
 public:
  int touched = 0;
  HC_FIELDS(Toucher, touched)
  void OnTriggerEnter(Collider& other) override { touched += other.object().CompareTag("Wire") ? 1 : 0; }
};

// The tolerance applies to each axis on its own, not to the distance. The checks are non-fatal, so
// one call can report all three axes.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(WebLineCurve, SamplesRunFromStartToEndThroughTheLiftedMiddle) {
  const Vec3 a(0, 0, 0), b(4, 0, 0);
  const Vec3 c = WebLine::CalcControlPos(a, b, 2);
  // The midpoint (2, 0, 0) raised by the offset 2 gives (2, 2, 0).
  ExpectNear(c, Vec3(2, 2, 0));
  struct Case {
    int segments;
    // A count of n segments gives n + 1 points. Zero and negative counts still give the start
    // point alone, which is why the end is compared only from one segment up.
    size_t points;
  } cases[] = {{1, 2}, {4, 5}, {0, 1}, {-3, 1}};
  for (const Case& k : cases) {
    auto points = BezierUtils::GetBeizerList(a, c, b, k.segments);
    // Fatal on purpose: front() and back() below need a list that is not empty.
    ASSERT_EQ(points.size(), k.points) << k.segments << " segments";
    ExpectNear(points.front(), a);
    if (k.segments >= 1) ExpectNear(points.back(), b);
  }
  ExpectNear(BezierUtils::GetBeizerList(a, c, b, 1)[1], b);  // one segment: the straight line's end
  // Three points make this a quadratic curve: at 0.5 the weights are 0.25, 0.5 and 0.25, so x =
  // 0.5 * 2 + 0.25 * 4 = 2 and y = 0.5 * 2 = 1.
  ExpectNear(BezierUtils::CalculateCubicBezierPoint(0.5f, a, c, b), Vec3(2, 1, 0));
}

TEST(WebLineCurve, AVerticalOrEmptyLineStillGivesAFiniteControlPoint) {
  const Vec3 vertical = WebLine::CalcControlPos({1, 0, 1}, {1, 6, 1}, 2);
  EXPECT_TRUE(std::isfinite(vertical.x) && std::isfinite(vertical.y) && std::isfinite(vertical.z));
  EXPECT_NEAR(vertical.y, 3, 1e-4f) << "the middle of the line";
  // With y still at the middle height, a distance of 2 can only come from x and z.
  EXPECT_NEAR(Distance(vertical, {1, 3, 1}), 2, 1e-4f) << "lifted sideways by the offset";
  // Both ends coincide, so there is no direction to lift from, and the offset of 2 must leave the
  // point where it is.
  const Vec3 point = WebLine::CalcControlPos({2, 2, 2}, {2, 2, 2}, 2);
  ExpectNear(point, {2, 2, 2});
}

TEST(WebLine, TheLineAndItsTouchVolumesFollowItsEndsAndItSwitchesOffAfterThreeSeconds) {
  Scenario s({.scene = "ArenaScene", .isHulk = false, .frameSeconds = 1.0f / 30});
  ASSERT_TRUE(s.loaded()) << s.error();
  SceneObject* line = s.Spawn("WebLine", {0, 3, 0});
  ASSERT_TRUE(line);
  WebLine* wire = line->GetBehaviour<WebLine>();
  ASSERT_TRUE(wire);
  s.Frame();
  LineRenderer* lr = line->GetBehaviour<LineRenderer>();
  ASSERT_TRUE(lr);
  EXPECT_FLOAT_EQ(lr->startWidth, wire->lineWidth);
  ASSERT_EQ(lr->positionCount(), wire->segment + 1);
  ExpectNear(lr->GetPosition(0), wire->startPos->position());
  ExpectNear(lr->GetPosition(wire->segment), wire->endPos->position());

  SceneObject* colliders = line->Find("Colliders");
  ASSERT_EQ(colliders->childCount(), static_cast<size_t>(wire->segment));
  // Volume i spans drawn points i and i + 1 and is found by its index as a name. An ASSERT in here
  // leaves only the lambda, so the test itself carries on after a fatal failure.
  auto checkVolumes = [&] {
    for (int i = 0; i < wire->segment; ++i) {
      SceneObject* v = colliders->Find(std::to_string(i));
      ASSERT_TRUE(v) << i;
      EXPECT_EQ(v->tag(), "Wire");
      auto* capsule = v->GetBehaviour<CapsuleCollider>();
      ASSERT_TRUE(capsule);
      EXPECT_TRUE(capsule->isTrigger);
      const Vec3 a = lr->GetPosition(i), b = lr->GetPosition(i + 1);
      ExpectNear(v->position(), (a + b) * 0.5f, 1e-3f);
      EXPECT_NEAR(capsule->height, Distance(a, b), 1e-3f);
      // A dot product above 0.999 allows a tilt of roughly 2.5 degrees.
      EXPECT_GT(glm::dot(v->forward(), glm::normalize(b - a)), 0.999f) << "lying along its piece";
    }
  };
  checkVolumes();

  // Move an end: the line is redrawn and the same volumes are laid along the new curve.
  std::vector<SceneObject*> before(colliders->children());
  wire->endPos->SetPosition({3, 8, 5});
  s.Frame();
  ExpectNear(lr->GetPosition(wire->segment), Vec3(3, 8, 5));
  // Pointers are compared in order, so replacing or reordering the children fails even if the new
  // volumes lie correctly.
  EXPECT_EQ(std::vector<SceneObject*>(colliders->children()), before) << "reused, not made again";
  checkVolumes();

  // Something moving through the line meets a "Wire" volume.
  SceneObject* ball = s.world().CreateObject("Ball");
  // Starting 3 units short at 6 units a second, the ball reaches the line after about half of the
  // one-second step. Gravity is off so that it does not drop below the curve on the way.
  ball->SetPosition(lr->GetPosition(wire->segment / 2) + Vec3(0, 0, -3));
  ball->AddBehaviour<SphereCollider>([](SphereCollider& c) { c.radius = 0.3f; });
  ball->AddBehaviour<Rigidbody>([](Rigidbody& b) { b.useGravity = false; });
  auto* toucher = ball->AddBehaviour<Toucher>();
  ball->GetBehaviour<Rigidbody>()->SetVelocity({0, 0, 6});
  s.Step(1);
  EXPECT_GT(toucher->touched, 0);

  EXPECT_TRUE(line->activeSelf());
  // Two single frames and one second have run, about 1.07 s; 2.2 s more makes about 3.27 s, just
  // past the limit.
  s.Step(2.2f);
  EXPECT_FALSE(line->activeSelf()) << "off 3 s after it was switched on";
}

}  // namespace
}  // namespace hc::test
