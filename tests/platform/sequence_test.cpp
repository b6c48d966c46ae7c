/*
 * Checks coroutine sequences and scheduled calls by stepping a world by hand and counting what
 * ran. A test starts a sequence on a Host behaviour, which runs it as far as its first wait, and
 * later ticks resume it once that wait is over. Time moves only through Tick, so frame counts
 * decide the results. The coroutines take what they write to as parameters, because a lambda's
 * captures would live in a temporary closure that is gone by the first resume.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/world.h"

namespace hc {
namespace {

class Host : public Behaviour {
 public:
  HC_FIELDS(Host)
};

// world is declared before host because members are initialised in that order and host comes out
// of world.
struct SequenceTest : ::testing::Test {
  World world;
  Host* host = world.CreateObject("host")->AddBehaviour<Host>();
  // The 1e-4 margin keeps rounding in the summed t from adding a frame: 0.48 s gives 24 ticks of
  // 0.02 s, not 25.
  void RunFor(float seconds, float dt = 0.02f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.Tick(dt);
  }
};

// hits and w are held by reference in the coroutine frame, so both must be alive whenever the
// sequence resumes.
Sequence Ticker(std::vector<double>& hits, const World& w, float every, int count) {
  for (int i = 0; i < count; ++i) {
    co_await WaitSeconds(every);
    hits.push_back(w.time().time);
  }
}

TEST_F(SequenceTest, GameTimeWaitsFollowTheTimeScale) {
  struct Case {
    float scale;
    float realSeconds;
    // Scale 1 gives 1 s of game time, with hits at 0.4 and 0.8. Scale 2 gives 2 s, with hits at
    // 0.4, 0.8, 1.2, 1.6 and 2.0. At scale 0 game time stands still.
    size_t hits;
  } cases[] = {{1, 1.0f, 2}, {2, 1.0f, 5}, {0, 5.0f, 0}};
  for (const Case& c : cases) {
    World w;
    Host* h = w.CreateObject("h")->AddBehaviour<Host>();
    std::vector<double> hits;
    w.SetTimeScale(c.scale);
    h->StartSequence(Ticker(hits, w, 0.4f, 10));
    // Adding 0.5 rounds to the nearest frame, so 1 s is 50 frames even if the division lands just
    // below.
    for (int i = 0; i < static_cast<int>(c.realSeconds / 0.02f + 0.5f); ++i) w.Tick(0.02f);
    EXPECT_EQ(hits.size(), c.hits) << "time scale " << c.scale;
  }
}

TEST_F(SequenceTest, RealTimeWaitsIgnoreTheTimeScale) {
  world.SetTimeScale(0);
  bool done = false;
  host->StartSequence([](bool& d) -> Sequence {
    co_await WaitRealSeconds(0.5f);
    d = true;
  }(done));
  // 24 frames make 0.48 s, just short of the wait; the two after them reach 0.52 s.
  RunFor(0.48f);
  EXPECT_FALSE(done);
  RunFor(0.04f);
  EXPECT_TRUE(done);
  EXPECT_EQ(world.time().time, 0.0);
}

TEST_F(SequenceTest, RunsAtOnceToFirstWaitAndFramesStepOneByOne) {
  std::vector<int> steps;
  host->StartSequence([](std::vector<int>& s) -> Sequence {
    s.push_back(1);
    co_await NextFrame();
    s.push_back(2);
    co_await NextFrame();
    s.push_back(3);
  }(steps));
  EXPECT_EQ(steps, (std::vector<int>{1}));
  world.Tick(0.01f);
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  world.Tick(0.01f);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
  // The third push is the last statement, so the coroutine ends within that tick and leaves the
  // running count.
  EXPECT_EQ(world.sequences().running(), 0u);
}

TEST_F(SequenceTest, ConditionAndNestedSequence) {
  bool flag = false;
  std::vector<std::string> log;
  auto inner = [](std::vector<std::string>& l) -> Sequence {
    l.push_back("inner start");
    co_await WaitSeconds(0.1f);
    l.push_back("inner end");
  };
  // inner is taken by value, so a copy of the lambda stays in the coroutine frame until the
  // condition lets it be called.
  host->StartSequence([](bool& f, std::vector<std::string>& l, auto inner) -> Sequence {
    co_await Until([&f] { return f; });
    l.push_back("condition");
    co_await inner(l);
    l.push_back("after inner");
  }(flag, log, inner));
  RunFor(0.2f);
  EXPECT_TRUE(log.empty());
  flag = true;
  world.Tick(0.02f);
  // The nested sequence starts in the same tick in which the condition turns true and runs to its
  // own first wait.
  EXPECT_EQ(log, (std::vector<std::string>{"condition", "inner start"}));
  RunFor(0.2f);
  EXPECT_EQ(log, (std::vector<std::string>{"condition", "inner start", "inner end", "after inner"}));
}

// A condition that owns what it captures is released exactly once, whether the sequence resumes or its
// object goes while it waits (the named form Until insists on for such conditions).
TEST_F(SequenceTest, OwningConditionReleasesItsCaptureOnce) {
  for (bool destroyWhileWaiting : {false, true}) {
    World w;
    Host* h = w.CreateObject("h")->AddBehaviour<Host>();
    auto shared = std::make_shared<int>(0);
    h->StartSequence([](std::shared_ptr<int> p) -> Sequence {
      auto ready = [p] { return *p > 0; };
      co_await Until(ready);
      ++*p;
    }(shared));
    w.Tick(0.02f);
    // The waiting coroutine holds its own copies of the pointer, so the count stays above one
    // until its frame is destroyed.
    EXPECT_GT(shared.use_count(), 1);
    if (destroyWhileWaiting) w.Destroy(&h->object()); else *shared = 1;
    // Destroy takes effect at the end of this tick. On the other path the value is 1, so the wait
    // ends and the sequence raises it to 2.
    w.Tick(0.02f);
    w.Tick(0.02f);
    EXPECT_EQ(shared.use_count(), 1) << (destroyWhileWaiting ? "destroyed while waiting" : "resumed");
    EXPECT_EQ(*shared, destroyWhileWaiting ? 0 : 2);
  }
}

TEST_F(SequenceTest, DeactivationAndDestructionStopSequencesAndDisableDoesNot) {
  struct Case {
    const char* what;
    std::function<void(World&, Host&)> act;
    bool keepsRunning;
    int ticks;
  } cases[] = {
      {"object deactivated", [](World&, Host& h) { h.object().SetActive(false); }, false, 1},
      {"parent deactivated", [](World&, Host& h) { h.object().parent()->SetActive(false); }, false, 1},
      // Destruction happens at the end of the frame, so the sequence still runs in that frame.
      {"object destroyed", [](World& w, Host& h) { w.Destroy(&h.object()); }, false, 2},
      {"behaviour disabled", [](World&, Host& h) { h.SetEnabled(false); }, true, 3},
  };
  for (const Case& c : cases) {
    World w;
    SceneObject* parent = w.CreateObject("parent");
    Host* h = w.CreateObject("h", parent)->AddBehaviour<Host>();
    int ticks = 0;
    bool cleaned = false;
    // The destructor runs when the coroutine frame is destroyed, which makes the cleanup of a
    // stopped sequence visible from outside.
    struct Guard {
      bool* flag;
      ~Guard() { *flag = true; }
    };
    SequenceHandle s = h->StartSequence([](int& t, bool& cl) -> Sequence {
      Guard g{&cl};
      for (;;) {
        co_await NextFrame();
        ++t;
      }
    }(ticks, cleaned));
    w.Tick(0.01f);
    // One tick is counted by now. A stop at once leaves 1, destruction allows one more frame for
    // 2, and a disabled behaviour counts on to 3.
    c.act(w, *h);
    w.Tick(0.01f);
    w.Tick(0.01f);
    EXPECT_EQ(ticks, c.ticks) << c.what;
    EXPECT_EQ(cleaned, !c.keepsRunning) << c.what << ": the coroutine's locals are destroyed when it stops";
    if (c.keepsRunning) EXPECT_TRUE(h->IsRunning(s));
    else EXPECT_EQ(w.sequences().running(), 0u);
  }
}

TEST_F(SequenceTest, StopByHandleAndFromInside) {
  int a = 0;
  SequenceHandle h = host->StartSequence([](int& n) -> Sequence {
    for (;;) {
      ++n;
      co_await NextFrame();
    }
  }(a));
  world.Tick(0.01f);
  host->StopSequence(h);
  world.Tick(0.01f);
  // One from the start and one from the first tick; the stop comes before the second tick could
  // add another.
  EXPECT_EQ(a, 2);
  EXPECT_FALSE(host->IsRunning(h));

  // A sequence that deactivates its own object runs on to its next wait, then ends.
  int b = 0;
  host->StartSequence([](int& n, Host* self) -> Sequence {
    co_await NextFrame();
    self->object().SetActive(false);
    ++n;
    co_await NextFrame();
    ++n;
  }(b, host));
  world.Tick(0.01f);
  world.Tick(0.01f);
  EXPECT_EQ(b, 1);
}

TEST_F(SequenceTest, ScheduledCallsOnceRepeatingAndCancel) {
  int once = 0, rep = 0;
  host->Invoke([&] { ++once; }, 0.5f);
  ScheduledCallId r = host->InvokeRepeating([&] { ++rep; }, 0.1f, 0.2f);
  RunFor(1.0f);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(rep, 5);  // 0.1, 0.3, 0.5, 0.7, 0.9
  host->CancelInvoke(r);
  RunFor(1.0f);
  EXPECT_EQ(rep, 5);
  // They survive deactivation and end with the behaviour.
  host->Invoke([&] { ++once; }, 0.1f);
  host->object().SetActive(false);
  RunFor(0.2f);
  EXPECT_EQ(once, 2);
  host->object().SetActive(true);
  host->Invoke([&] { ++once; }, 0.1f);
  // The destruction lands at the end of the next 0.02 s frame, before the 0.1 s call is due, so
  // once stays at 2.
  world.Destroy(&host->object());
  RunFor(0.2f);
  EXPECT_EQ(once, 2);
}

TEST_F(SequenceTest, PeriodicWaitKeepsItsDeadlinesAtAnyFrameRate) {
  struct Case {
    float fps;
    bool periodic;
    int ticks;
  } cases[] = {
      {24, true, 300}, {30, true, 300}, {60, true, 300}, {144, true, 300},
      {24, false, 288},  // a plain wait counts from each resume and loses the overshoot every time
  };
  for (const Case& c : cases) {
    World w;
    Host* h = w.CreateObject("h")->AddBehaviour<Host>();
    int ticks = 0;
    if (c.periodic) {
      h->StartSequence([](int& n) -> Sequence {
        // tick is made once, outside the loop body, so it can carry its deadline from one pass to
        // the next.
        for (Periodic tick(0.2f);;) {
          co_await tick;
          ++n;
        }
      }(ticks));
    } else {
      h->StartSequence([](int& n) -> Sequence {
        for (;;) {
          co_await WaitSeconds(0.2f);
          ++n;
        }
      }(ticks));
    }
    // 60 s at 24 fps is 1440 frames. A plain 0.2 s wait needs 4.8 frames, so it resumes on every
    // fifth one: 1440 / 5 = 288. Kept deadlines give 60 / 0.2 = 300.
    const int frames = static_cast<int>(60 * c.fps + 0.5f);
    for (int i = 0; i < frames; ++i) w.Tick(1.0f / c.fps);
    EXPECT_EQ(ticks, c.ticks) << c.fps << " fps, periodic " << c.periodic;
  }
}

TEST_F(SequenceTest, HandleReadsFalseOnceItsSequenceEnded) {
  SequenceHandle finished = host->StartSequence([]() -> Sequence { co_await NextFrame(); }());
  SequenceHandle stopped = host->StartSequence([]() -> Sequence { for (;;) co_await NextFrame(); }());
  SequenceHandle instant = host->StartSequence([]() -> Sequence { co_return; }());
  EXPECT_TRUE(finished);
  EXPECT_TRUE(stopped);
  // This one ran to its end inside StartSequence, so its handle reads false from the beginning.
  EXPECT_FALSE(instant);
  world.Tick(0.02f);
  EXPECT_FALSE(finished);
  host->StopSequence(stopped);
  EXPECT_FALSE(stopped);

  // Declared outside the block so that the handle outlives the world that ran its sequence.
  SequenceHandle orphan;
  {
    World other;
    Host* h = other.CreateObject("h")->AddBehaviour<Host>();
    orphan = h->StartSequence([]() -> Sequence { for (;;) co_await NextFrame(); }());
    EXPECT_TRUE(orphan);
  }
  EXPECT_FALSE(orphan) << "its world is gone";
}

}  // namespace
}  // namespace hc
