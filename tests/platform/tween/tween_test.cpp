/*
 * Runs tweens in a World stepped by fixed frames and reads back the objects and values they drive.
 * Each fixture test gets a new world with its Tweens service and one box, starts tweens, moves
 * time on with Step or single Ticks, and compares. End values are mostly compared exactly, since a
 * tween has to land on what it was given, while points on the way get a tolerance. Many tests keep
 * the Tween handle to ask whether it is still active, also after its target, its sequence or its
 * whole world has gone. Callbacks capture locals by reference, so those must outlive the steps
 * that run them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/tween/easing.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {
namespace {

// The durations in these tests are mostly whole numbers of this frame: 0.2 s is ten of them.
constexpr float kTick = 0.02f;

// Steps the world in 0.02 s frames for `seconds` of real time.
void Step(World& w, float seconds) {
  // The quotient of two floats can fall just below a whole number, and cutting it off would lose a
  // frame; rounding doesn't.
  int frames = static_cast<int>(std::lround(seconds / kTick));
  for (int i = 0; i < frames; ++i) w.Tick(kTick);
}

class TweenTest : public ::testing::Test {
 protected:
  // Declared first because the two members below are taken from it while the fixture is being
  // built.
  World world;
  Tweens& tweens = world.Service<Tweens>();
  SceneObject* box = world.CreateObject("Box");
};

// --- eases ---

TEST(EaseTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  // Walks the enum by number, so the values between these two must have no gaps. A curve placed
  // after InOutBounce is tested only once the upper bound is moved.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(Evaluate(e, 0), 0.0f);
    EXPECT_EQ(Evaluate(e, 1), 1.0f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    // Every ordered comparison with NaN is false, so a plain clamp could let it through into a
    // position; it has to count as the start.
    EXPECT_EQ(Evaluate(e, std::nanf("")), 0.0f);
    // Every curve is continuous at its ends (Circ is the steepest there).
    EXPECT_NEAR(Evaluate(e, 1e-4f), 0.0f, 0.02f);
    EXPECT_NEAR(Evaluate(e, 1 - 1e-4f), 1.0f, 0.02f);
  }
}

TEST(EaseTest, KnownMidpoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The powers can be checked by hand. InCubic at 0.5 is 0.5 cubed, 0.125, and OutCubic mirrors it
  // as 1 - 0.125. InOutCubic at 0.75 is in its second half: 1 - (2 * 0.25) cubed / 2 = 0.9375.
  // InExpo at 0.5 is 2 to the power -5, 0.03125.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},    {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 0.13397460f},
      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
  // The in-out curves are symmetric about the middle.
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                 Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f);
  }
  // Back overshoots past the end before settling.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
}

// --- end values ---

TEST_F(TweenTest, ObjectTweensHoldTheirEndValueExactly) {
  // Awkward values and durations that are not whole numbers of frames would drift with naive stepping.
  const Vec3 pos{0.1f, -3.3f, 7.77f};
  const Vec3 euler{10, 123.4f, -30};
  // What the object holds when the rotation is set directly.
  auto Direct = [&](const Quat& q) {
    // This object has no parent, so its world rotation equals its local one and the result also
    // serves the local rotation case.
    SceneObject* ref = world.CreateObject("Reference");
    ref->SetRotation(q);
    return ref->rotation();
  };
  struct Case {
    const char* name;
    std::function<Tween(SceneObject&)> start;
    // Compares with == and no tolerance, so an end value that is off by one rounding step fails.
    std::function<bool(SceneObject&)> atEnd;
  };
  const Case cases[] = {
      {"Move", [&](SceneObject& o) { return tweens.Move(o, pos, 0.7f).SetEase(Ease::InOutBack); },
       [&](SceneObject& o) { return o.position() == pos; }},
      {"LocalMove", [&](SceneObject& o) { return tweens.LocalMove(o, pos, 1.3f).SetEase(Ease::OutElastic); },
       [&](SceneObject& o) { return o.localPosition() == pos; }},
      {"LocalMoveY", [&](SceneObject& o) { return tweens.LocalMoveY(o, 0.3f, 0.5f); },
       [&](SceneObject& o) { return o.localPosition() == Vec3(2, 0.3f, 2); }},
      {"Scale", [&](SceneObject& o) { return tweens.Scale(o, 0.3f, 0.33f).SetEase(Ease::OutBounce); },
       [&](SceneObject& o) { return o.localScale() == Vec3(0.3f); }},
      {"ScaleAxes", [&](SceneObject& o) { return tweens.Scale(o, Vec3(3, 0.1f, 1), 0.25f); },
       [&](SceneObject& o) { return o.localScale() == Vec3(3, 0.1f, 1); }},
      {"RotateEuler", [&](SceneObject& o) { return tweens.Rotate(o, euler, 0.9f).SetEase(Ease::Linear); },
       [&](SceneObject& o) { return o.rotation() == Direct(QuatFromEuler(euler)); }},
      {"LocalRotateQuat", [&](SceneObject& o) { return tweens.LocalRotate(o, AngleAxis(170, kUp), 0.4f); },
       [&](SceneObject& o) { return o.localRotation() == Direct(AngleAxis(170, kUp)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = world.CreateObject(c.name);
    // Starting away from zero shows which axes a tween leaves alone: LocalMoveY must end at (2,
    // 0.3, 2).
    o->SetLocalPosition({2, 2, 2});
    int completed = 0;
    Tween t = c.start(*o).OnComplete([&] { ++completed; });
    // Rounds up to the frame in which the tween ends: 0.33 s is 16.5 frames, so 17. The small
    // subtraction keeps a whole count whole: 0.5 s could come out a hair above 25 and would
    // otherwise ask for 26.
    int frames = static_cast<int>(std::ceil(t.Duration() / kTick - 1e-3f));
    for (int i = 0; i < frames / 2; ++i) world.Tick(kTick);
    // Halfway through it must not be there yet, or a tween that jumps straight to its end would
    // pass.
    EXPECT_FALSE(c.atEnd(*o));
    EXPECT_TRUE(t.IsActive());
    for (int i = frames / 2; i < frames; ++i) world.Tick(kTick);
    EXPECT_TRUE(c.atEnd(*o));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
  box->SetRotation(QuatFromEuler({0, 350, 0}));
  // Linear, so that half the time is half the angle.
  tweens.Rotate(*box, Vec3(0, 10, 0), 1).SetEase(Ease::Linear);
  Step(world, 0.5f);
  // Halfway between 350 and 10 the short way is 0, not 180.
  EXPECT_LT(AngleBetween(box->rotation(), kIdentityQuat), 0.01f);
}

// A half turn has no shorter side, so 0 to 180 and 180 to 360 could each go either way round. Only
// the angles halfway tell which way was taken.
TEST_F(TweenTest, HalfTurnsToEulerAnglesSpinOneWay) {
  // A press animation: to 180 degrees, then to 360, about the axis into the screen.
  tweens.Sequence()
      .Append(tweens.LocalRotate(*box, Vec3(0, 0, 180), 0.2f).SetEase(Ease::Linear))
      .Append(tweens.LocalRotate(*box, Vec3(0, 0, 360), 0.2f).SetEase(Ease::Linear));
  Step(world, 0.1f);
  EXPECT_NEAR(box->localEulerAngles().z, 90, 0.01f);
  Step(world, 0.2f);
  // 0.3 s in, the second turn is half done. Had it gone back the way it came, this would read 90.
  EXPECT_NEAR(box->localEulerAngles().z, 270, 0.01f);
  Step(world, 0.1f);
  EXPECT_LT(AngleBetween(box->localRotation(), kIdentityQuat), 0.01f);
  // Relative angles are taken as given: a full spin.
  tweens.LocalRotate(*box, Vec3(0, 360, 0), 0.4f).SetRelative().SetEase(Ease::Linear);
  Step(world, 0.1f);
  // A quarter of 0.4 s gives a quarter of 360. Taken as an orientation, 360 would equal the start
  // and nothing would turn.
  EXPECT_NEAR(box->localEulerAngles().y, 90, 0.01f);
}

// --- time ---

TEST_F(TweenTest, TimeScaleZeroFreezesAndUnscaledStillRuns) {
  SceneObject* menu = world.CreateObject("Menu");
  Tween game = tweens.LocalMoveX(*box, 1, 0.5f);
  Tween ui = tweens.LocalMoveX(*menu, 1, 0.5f).SetUnscaled();
  // Frames still come at time scale 0, but with no game time in them; only the unscaled tween
  // moves on.
  world.SetTimeScale(0);
  Step(world, 2);
  EXPECT_EQ(box->localPosition().x, 0.0f);
  EXPECT_TRUE(game.IsActive());
  EXPECT_EQ(menu->localPosition().x, 1.0f);
  EXPECT_FALSE(ui.IsActive());
  world.SetTimeScale(1);
  // Freezing held the game's tween without ending it, so it finishes once time runs again.
  Step(world, 0.5f);
  EXPECT_EQ(box->localPosition().x, 1.0f);
}

TEST_F(TweenTest, TimeScaleTwoRunsTwiceAsFast) {
  world.SetTimeScale(2);
  Tween t = tweens.LocalMoveX(*box, 1, 1).SetEase(Ease::Linear);
  // 0.2 s of frames at double speed is 0.4 s of the tween's one second; the 0.3 s after that
  // brings it to exactly 1.
  Step(world, 0.2f);
  EXPECT_NEAR(box->localPosition().x, 0.4f, 1e-5f);
  Step(world, 0.3f);
  EXPECT_EQ(box->localPosition().x, 1.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartWhenItEnds) {
  tweens.LocalMoveX(*box, 10, 0.2f).SetDelay(0.3f).SetEase(Ease::Linear);
  Step(world, 0.2f);
  EXPECT_EQ(box->localPosition().x, 0.0f);
  box->SetLocalPosition({4, 0, 0});  // moved by someone else while the tween waits
  Step(world, 0.2f);                 // 0.1 s into the move
  // Of the 0.4 s so far, 0.3 went to the delay, so the move is half done: halfway from 4 to 10 is
  // 7. A start read when the tween was made would give 5.
  EXPECT_NEAR(box->localPosition().x, 7.0f, 1e-4f);
  Step(world, 0.1f);
  EXPECT_EQ(box->localPosition().x, 10.0f);
}

TEST_F(TweenTest, AStartedTweenAdvancesFromTheNextTweenStep) {
  // Made between frames: the next frame already moves it by that frame's whole delta.
  Tween first = tweens.LocalMoveX(*box, 1, 0.1f).SetEase(Ease::Linear);
  SceneObject* other = world.CreateObject("Other");
  Tween second;
  first.OnComplete([&] { second = tweens.LocalMoveX(*other, 1, 0.1f).SetEase(Ease::Linear); });
  world.Tick(kTick);
  EXPECT_NEAR(box->localPosition().x, 0.2f, 1e-5f);
  // Four more frames complete the five that 0.1 s needs, and the last of them runs the completion
  // that makes the second tween.
  Step(world, 0.08f);
  EXPECT_EQ(box->localPosition().x, 1.0f);
  // Made inside the tween step (a completion callback): it waits for the next frame.
  ASSERT_TRUE(second.IsActive());
  // Moved in the step that made it, it would already stand at 0.2.
  EXPECT_EQ(other->localPosition().x, 0.0f);
  world.Tick(kTick);
  EXPECT_NEAR(other->localPosition().x, 0.2f, 1e-5f);
}

// --- options ---

TEST_F(TweenTest, FromJumpsAtOnceAndRelativeIsAnOffset) {
  box->SetLocalPosition({1, 1, 1});
  tweens.LocalMove(*box, {2, 0, 0}, 0.2f).SetRelative();
  // One number fits here because this scale was given as one number for all axes; the position
  // tween below has no such form.
  tweens.Scale(*box, 1, 0.2f).From(0.0f);
  EXPECT_EQ(box->localScale(), Vec3(0));  // before any frame
  Step(world, 0.2f);
  // The offset is added to where the box stood: (1, 1, 1) + (2, 0, 0).
  EXPECT_EQ(box->localPosition(), Vec3(3, 1, 1));
  EXPECT_EQ(box->localScale(), Vec3(1));
  LogCapture log;
  tweens.Move(*box, {0, 0, 0}, 1).From(0.5f);  // a number cannot be a position
  EXPECT_TRUE(log.Contains(LogLevel::Error, "does not fit"));
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  Tween t = tweens.LocalMoveX(*box, 1, 0.2f).SetEase(Ease::Linear);
  Step(world, 0.1f);
  t.Pause();
  // A paused tween still counts as active; only IsPlaying tells the two states apart.
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  // Far longer than the 0.1 s the tween has left, so any time counted during the pause would
  // finish it.
  Step(world, 1);
  EXPECT_NEAR(box->localPosition().x, 0.5f, 1e-5f);
  t.Play();
  Step(world, 0.1f);
  EXPECT_EQ(box->localPosition().x, 1.0f);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    float end;  // x after all loops (0 -> 1 per loop)
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 1}, {LoopType::Yoyo, 2, 0}, {LoopType::Yoyo, 3, 1}, {LoopType::Incremental, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    SceneObject* o = world.CreateObject("Looper");
    int completed = 0;
    Tween t = tweens.LocalMoveX(*o, 1, 0.2f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    for (int i = 1; i < c.loops; ++i) {
      // Each step is exactly one loop long, so the reading falls on the boundary, where the
      // position already belongs to the next loop.
      Step(world, 0.2f);
      EXPECT_EQ(completed, 0);
      // Between loops: Restart is back at the start, Yoyo at the turning point, Incremental at the next step.
      float expect = c.type == LoopType::Restart ? 0.0f : c.type == LoopType::Yoyo ? (i % 2 ? 1.0f : 0.0f) : i;
      EXPECT_NEAR(o->localPosition().x, expect, 1e-5f);
    }
    Step(world, 0.2f);
    EXPECT_EQ(o->localPosition().x, c.end);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // More time after the last loop must neither restart it nor complete it again.
    Step(world, 0.5f);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, CompletingAnEndlessLoopStopsAtTheEndOfTheCurrentLoop) {
  int completed = 0;
  Tween t = tweens.LocalMoveX(*box, 1, 0.2f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
  Step(world, 0.3f);  // in the second (backward) loop
  EXPECT_TRUE(t.IsActive());
  // Forward took 0.2 s, so at 0.3 s the tween is on its way back to 0. Completing ends that loop,
  // at 0; an endless tween has no last loop to jump to.
  t.Complete();
  EXPECT_EQ(box->localPosition().x, 0.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
}

// --- callbacks and ending ---

TEST_F(TweenTest, KillInsideOnUpdate) {
  int updates = 0, completed = 0;
  // Declared before it is assigned so that the callback can capture the handle by reference. The
  // callback first runs in a later Tick, when t already refers to the tween.
  Tween t;
  t = tweens.LocalMoveX(*box, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnUpdate([&] {
    if (++updates == 3) t.Kill();
  });
  Step(world, 1);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(t.IsActive());
  // Three frames of 0.02: the value of a frame is applied before its OnUpdate runs, so the frame
  // that kills the tween still counts.
  EXPECT_NEAR(box->localPosition().x, 0.06f, 1e-5f);
}

TEST_F(TweenTest, CompleteInsideOnUpdateRunsTheCompletionOnce) {
  int completed = 0;
  Tween t;
  // The first frame's callback finishes a tween of one second. The four frames left in the step
  // must not run the completion again.
  t = tweens.LocalMoveX(*box, 1, 1).OnComplete([&] { ++completed; }).OnUpdate([&] { t.Complete(); });
  Step(world, 0.1f);
  EXPECT_EQ(box->localPosition().x, 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillingAnotherTweenFromACallbackStopsIt) {
  SceneObject* other = world.CreateObject("Other");
  Tween later;
  tweens.LocalMoveX(*box, 1, 0.1f).OnComplete([&] { later.Kill(); });
  later = tweens.LocalMoveX(*other, 1, 0.2f).SetEase(Ease::Linear);
  Step(world, 0.1f);
  // Whether the killed tween still moved in this very frame is left open; what matters is that it
  // stays here afterwards.
  float where = other->localPosition().x;
  Step(world, 0.2f);
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(other->localPosition().x, where);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
  struct Case {
    const char* name;
    // The second argument is the count that the tween's completion raises; it must stay at zero.
    std::function<Tween(SceneObject&, int&)> start;
  };
  float value = 0;
  const Case cases[] = {
      {"Move", [&](SceneObject& o, int& n) { return tweens.Move(o, {5, 5, 5}, 1).OnComplete([&n] { ++n; }); }},
      {"Shake", [&](SceneObject& o, int& n) { return tweens.ShakePosition(o, 1).OnComplete([&n] { ++n; }); }},
      {"Value",
       [&](SceneObject& o, int& n) {
         return tweens.To(o.handle(), [&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1)
             .OnComplete([&n] { ++n; });
       }},
      {"SequenceOwner",
       [&](SceneObject& o, int& n) {
         // The sequence belongs to one object and moves another, so it is the owner's end that
         // stops it, not the target's.
         SceneObject* free = world.CreateObject("Free");
         return tweens.Sequence(o.handle()).Append(tweens.LocalMoveX(*free, 1, 1)).OnComplete([&n] { ++n; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = world.CreateObject(c.name);
    int completed = 0;
    Tween t = c.start(*o, completed);
    Step(world, 0.2f);
    world.Destroy(o);
    // Longer than the whole tween, so a completion that was only late would still be counted.
    Step(world, 2);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
  }
  // An owner that is gone before the tween is made makes nothing.
  SceneObject* gone = world.CreateObject("Gone");
  // Taken while the object lives, so this is a handle that once was good, not an empty one.
  ObjectRef ref = gone->handle();
  world.DestroyImmediate(gone);
  EXPECT_FALSE(tweens.To(ref, [&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1).IsActive());
}

// What reads a handle between the object's end and the tweens' next step (the same frame, a paused
// sequence, a game stopped at time scale 0) sees the tween over, never active or playing.
TEST_F(TweenTest, ATweenOfADestroyedObjectReadsEndedAtOnce) {
  struct Case {
    const char* name;
    bool pause;
    float timeScale;
  } cases[] = {{"playing", false, 1}, {"paused", true, 1}, {"time stopped", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.SetTimeScale(1);
    SceneObject* owner = world.CreateObject("Owner");
    SceneObject* free = world.CreateObject("Free");
    // Endless loops, so neither tween can run out by itself and its owner's end is the one reason
    // left for it to be over.
    TweenSequence seq = tweens.Sequence(owner->handle()).Append(tweens.LocalMoveX(*free, 1, 1)).SetLoops(-1);
    Tween own = tweens.LocalMoveX(*owner, 3, 1).SetLoops(-1);
    Step(world, 0.1f);
    if (c.pause) seq.Pause(), own.Pause();
    world.SetTimeScale(c.timeScale);
    ASSERT_TRUE(seq.IsActive());
    ASSERT_TRUE(own.IsActive());
    // No frame runs between this and the checks, so the handles cannot rely on the next tween step
    // to notice that the owner has gone.
    world.DestroyImmediate(owner);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(own.IsPlaying());
    seq.Play();  // nothing to bring back
    world.SetTimeScale(1);
    Step(world, 0.1f);
    EXPECT_FALSE(seq.IsActive());
    world.DestroyImmediate(free);
  }
}

TEST_F(TweenTest, TargetDestroyedInsideACallbackOfItsOwnTween) {
  // After the first call box points at a destroyed object, so neither the tween nor a second run
  // of this callback may touch it again. The tween has to end within the step that is running it.
  Tween t = tweens.LocalMoveX(*box, 1, 1).OnUpdate([&] { world.DestroyImmediate(box); });
  world.Tick(kTick);
  Step(world, 0.1f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, KillByTargetAndHandlesOutliveTheirWorld) {
  tweens.LocalMoveX(*box, 1, 1);
  tweens.Scale(*box, 2, 1);
  Tween keep = tweens.Scale(*world.CreateObject("Keep"), 2, 1);
  // Counts what it stopped: the move and the scale of the box, but not the tween on the other
  // object.
  EXPECT_EQ(tweens.Kill(box->handle()), 2);
  EXPECT_TRUE(keep.IsActive());
  Tween orphan;
  {
    World other;
    orphan = other.Service<Tweens>().LocalMoveX(*other.CreateObject("A"), 1, 1);
    EXPECT_TRUE(orphan.IsActive());
  }
  EXPECT_FALSE(orphan.IsActive());
  // Calls on a handle whose world is gone have to do nothing, chained ones included.
  orphan.Kill();
  orphan.SetEase(Ease::InQuad).Complete();
}

// --- values ---

TEST_F(TweenTest, ColourAndFadeThroughGetterAndSetter) {
  Color tint{1, 0, 0, 1};
  auto get = [&] { return tint; };
  auto set = [&](const Color& c) { tint = c; };
  int done = 0;
  tweens.Color(box->handle(), get, set, Color{0.2f, 0.4f, 0.6f, 0.8f}, 0.3f).OnComplete([&] { ++done; });
  Step(world, 0.3f);
  EXPECT_EQ(tint, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
  // A fade leaves red, green and blue to whoever else changes them.
  tweens.Fade(box->handle(), get, set, 0.047058824f, 0.4f);
  Step(world, 0.2f);
  // Changed halfway through the fade. A fade that wrote back the whole colour it read at its start
  // would put green back to 0.4.
  tint.g = 1;
  Step(world, 0.2f);
  EXPECT_EQ(tint, (Color{0.2f, 1, 0.6f, 0.047058824f}));
  float opacity = 0;
  // An empty owner ties the tween to no object, and it still runs to its end.
  tweens.Fade({}, [&] { return opacity; }, [&](const float& v) { opacity = v; }, 1, 0.5f);
  Step(world, 0.5f);
  EXPECT_EQ(opacity, 1.0f);
  EXPECT_EQ(done, 1);
}

// --- shakes ---

std::vector<Vec3> ShakePath(uint64_t seed, bool rotation, Vec3* end) {
  // Each call builds its own world, so for the same kind of shake the seed is all that can make
  // two paths differ.
  World w(WorldOptions{seed});
  SceneObject* o = w.CreateObject("Car");
  o->SetLocalPosition({1, 2, 3});
  o->SetLocalRotation(QuatFromEuler({0, 40, 0}));
  auto& tw = w.Service<Tweens>();
  if (rotation)
    tw.ShakeRotation(*o, 0.5f, 30, 10, 90);
  else
    tw.ShakePosition(*o, 0.5f, 0.5f, 10, 90);
  std::vector<Vec3> path;
  // 25 frames of 0.02 s are the whole 0.5 s of the shake, so what is read after the loop is where
  // it came to rest.
  for (int i = 0; i < 25; ++i) {
    w.Tick(kTick);
    path.push_back(rotation ? o->localEulerAngles() : o->localPosition());
  }
  *end = rotation ? Vec3(o->localRotation() == QuatFromEuler({0, 40, 0}) ? 1 : 0) : o->localPosition();
  return path;
}

TEST(TweenShakeTest, ReturnsExactlyToTheStartAndRepeatsWithTheSameSeed) {
  Vec3 end;
  std::vector<Vec3> a = ShakePath(7, false, &end);
  EXPECT_EQ(end, Vec3(1, 2, 3));
  float furthest = 0;
  for (const Vec3& p : a) furthest = std::max(furthest, Distance(p, {1, 2, 3}));
  EXPECT_GT(furthest, 0.05f);
  // The strength bounds each axis by itself, so with 0.5 on all three the farthest point is 0.5
  // times the root of 3, about 0.87. The small extra is for rounding.
  EXPECT_LE(furthest, 0.5f * std::sqrt(3.0f) + 1e-4f);
  EXPECT_EQ(ShakePath(7, false, &end), a);
  // Another seed has to give another path; otherwise the equality above could come from a shake
  // that ignores its seed.
  EXPECT_NE(ShakePath(8, false, &end), a);

  // For a rotation, end is a flag and not an angle: all ones when the object is back at exactly
  // its first rotation, zeros otherwise.
  std::vector<Vec3> r = ShakePath(7, true, &end);
  EXPECT_EQ(end, Vec3(1));  // rotation back to exactly the start
  EXPECT_EQ(ShakePath(7, true, &end), r);
}

// --- sequences ---

TEST_F(TweenTest, SequenceAppendJoinAndCallbacksKeepTheirTimes) {
  std::vector<double> calls;
  int completed = 0;
  // The move and the scale fill 0 to 0.2 s, the interval runs to 0.3, the appended callback sits
  // at 0.3, and the second move lasts until 0.7. The inserted callback gives its own time, 0.1, so
  // it fires first though it was added last.
  TweenSequence seq = tweens.Sequence()
                          .Append(tweens.LocalMoveX(*box, 1, 0.2f))
                          .Join(tweens.Scale(*box, 2, 0.2f))
                          .AppendInterval(0.1f)
                          .AppendCallback([&] { calls.push_back(world.time().time); })
                          .Append(tweens.LocalMoveX(*box, 3, 0.4f).SetEase(Ease::Linear))
                          .InsertCallback(0.1f, [&] { calls.push_back(world.time().time); })
                          .OnComplete([&] { ++completed; });
  // 0.2 + 0.1 + 0.4: the joined scale runs beside the first move and adds nothing.
  EXPECT_NEAR(seq.Duration(), 0.7f, 1e-6f);
  Step(world, 0.2f);
  EXPECT_EQ(box->localPosition().x, 1.0f);
  EXPECT_EQ(box->localScale(), Vec3(2));
  Step(world, 0.1f);
  EXPECT_EQ(box->localPosition().x, 1.0f);  // the interval
  // The second move starts where the first ended.
  Step(world, 0.2f);
  // At 0.5 s the second move is half done, halfway from 1 to 3. Starting from the 0 that held when
  // the sequence was built would give 1.5.
  EXPECT_NEAR(box->localPosition().x, 2.0f, 1e-4f);
  Step(world, 0.2f);
  EXPECT_EQ(box->localPosition().x, 3.0f);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NEAR(calls[0], 0.1, 1e-4);
  EXPECT_NEAR(calls[1], 0.3, 1e-4);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, RelativeStepsOfASequenceChainFromEachOther) {
  // A sideways press shake: 10 left, 20 right, 10 left, played twice.
  box->SetLocalPosition({100, 0, 0});
  int calls = 0;
  // Each step works out its end from where the one before left the box: 100 - 10 = 90, 90 + 20 =
  // 110, 110 - 10 = 100. Counted from the 100 of the start, the second would end at 120.
  tweens.Sequence()
      .Append(tweens.LocalMoveX(*box, -10, 0.1f).SetRelative())
      .Append(tweens.LocalMoveX(*box, 20, 0.2f).SetRelative())
      .Append(tweens.LocalMoveX(*box, -10, 0.1f).SetRelative())
      .AppendCallback([&] { ++calls; })
      .SetLoops(2);
  Step(world, 0.1f);
  EXPECT_EQ(box->localPosition().x, 90.0f);
  Step(world, 0.2f);
  EXPECT_EQ(box->localPosition().x, 110.0f);
  // 0.1 s finishes the first play and 0.3 s goes into the second.
  Step(world, 0.4f);
  EXPECT_NEAR(box->localPosition().x, 110.0f, 1e-3f);  // 0.3 s into the second play
  Step(world, 0.1f);
  EXPECT_EQ(box->localPosition().x, 100.0f);
  // The callback sits at the very end of a play and must run both at the turn to the second play
  // and at the finish.
  EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, YoyoSequencePlaysBackToTheStart) {
  int completed = 0;
  tweens.Sequence()
      .Append(tweens.LocalMoveX(*box, 1, 0.2f))
      .Append(tweens.Scale(*box, 3, 0.2f))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completed; });
  Step(world, 0.4f);
  EXPECT_EQ(box->localPosition().x, 1.0f);
  EXPECT_EQ(box->localScale(), Vec3(3));
  Step(world, 0.2f);  // the scale plays back first
  // Backwards the steps also swap order: the scale returns from 3 to 1 between 0.4 and 0.6 s while
  // x waits at 1, then x returns by 0.8 s.
  EXPECT_EQ(box->localScale(), Vec3(1));
  EXPECT_EQ(box->localPosition().x, 1.0f);
  Step(world, 0.2f);
  EXPECT_EQ(box->localPosition().x, 0.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, AFailingCallbackStopsOnlyItsTween) {
  SceneObject* other = world.CreateObject("Other");
  Tween bad = tweens.LocalMoveX(*box, 1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
  Tween good = tweens.LocalMoveX(*other, 1, 0.2f);
  LogCapture log;
  // The exception must not leave Tick: that would fail this test and cost the other tween its
  // step. It is logged, and only the tween that threw ends.
  Step(world, 0.2f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_FALSE(bad.IsActive());
  EXPECT_EQ(other->localPosition().x, 1.0f);
  EXPECT_FALSE(good.IsActive());
}

TEST_F(TweenTest, SequenceRefusesTweensThatAlreadyRun) {
  Tween running = tweens.LocalMoveX(*box, 1, 1);
  // One frame is enough for the tween to count as running on its own.
  world.Tick(kTick);
  LogCapture log;
  TweenSequence seq = tweens.Sequence().Append(running);
  // Still zero because nothing was appended; the refused tween goes on by itself.
  EXPECT_EQ(seq.Duration(), 0.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "already runs"));
  EXPECT_TRUE(running.IsActive());
}

TEST_F(TweenTest, KilledSequenceTakesItsTweensWithIt) {
  Tween inner = tweens.LocalMoveX(*box, 1, 1);
  TweenSequence seq = tweens.Sequence().Append(inner);
  Step(world, 0.1f);
  EXPECT_TRUE(inner.IsPlaying());
  seq.Pause();
  // The inner tween was never paused itself; it reads as not playing because its sequence isn't.
  EXPECT_FALSE(inner.IsPlaying());
  seq.Kill();
  EXPECT_FALSE(inner.IsActive());
  // A step after the kill, so that the count below is taken once the ended tweens have had a
  // chance to be cleared away.
  Step(world, 0.1f);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

}  // namespace
}  // namespace hc
