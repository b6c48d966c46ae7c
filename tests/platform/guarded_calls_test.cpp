// Every engine call into game code is guarded: whatever it throws, the frame goes on and one error line
// names the behaviour (or object) and what was being called.
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {
namespace {

struct NotStandard {};  // thrown by code that does not use std::exception

// Fails on demand. Boom is listed as an operation so that it can be reached by name, through
// Invoke and SendMessage; the update flag is set directly by the test.
class Faulty : public Behaviour {
 public:
  bool throwInUpdate = false;
  HC_FIELDS(Faulty)
  HC_OPERATIONS(Boom)
  void Update() override {
    if (throwInUpdate) throw NotStandard{};
  }
  void Boom() { throw NotStandard{}; }
};

// One way for game code to be called, with arrange setting up the throw on a fresh victim.
struct Case {
  const char* what;
  std::function<void(World&, Faulty&)> arrange;
  const char* line;  // the start of the expected error line
};

TEST(GuardedCallsTest, EveryKindOfCallbackIsCaughtAndNamed) {
  const Case cases[] = {
      {"update", [](World&, Faulty& f) { f.throwInUpdate = true; }, "Update of Faulty on \"victim\" failed"},
      {"scheduled call", [](World&, Faulty& f) { f.Invoke([] { throw NotStandard{}; }, 0.01f); },
       "scheduled call of Faulty on \"victim\" failed"},
      {"named scheduled call", [](World&, Faulty& f) { f.Invoke("Boom", 0.01f); }, "Boom of Faulty on \"victim\" failed"},
      {"timed sequence",
       [](World&, Faulty& f) {
         // Waiting a frame first makes the throw happen when the sequence is resumed by the world,
         // not while it is being started.
         f.StartSequence([]() -> Sequence {
           co_await NextFrame();
           throw NotStandard{};
         }());
       },
       "timed sequence of Faulty on \"victim\" failed"},
      {"sequence condition",
       [](World&, Faulty& f) { f.StartSequence([]() -> Sequence { co_await Until([]() -> bool { throw 7; }); }()); },
       "condition of a timed sequence of Faulty on \"victim\" failed"},
      {"tween completion",
       [](World& w, Faulty& f) {
         w.Service<Tweens>().LocalMoveX(f.object(), 1, 0.01f).OnComplete([] { throw NotStandard{}; });
       },
       "tween callback on \"victim\" failed"},
      {"message", [](World& w, Faulty& f) { w.SendMessage(f.object(), "Boom"); }, "Boom of Faulty on \"victim\" failed"},
  };
  // Log and world are new for each case, so the error count belongs to that case alone.
  for (const Case& c : cases) {
    LogCapture log;
    World world;
    Faulty* f = world.CreateObject("victim")->AddBehaviour<Faulty>();
    c.arrange(world, *f);
    // Five frames make 0.1 s, well past the 0.01 s delays, and leave room for a repeated report to
    // show.
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(world.Tick(0.02f)) << c.what;
    size_t errors = 0, named = 0;
    for (const LogLine& l : log.lines()) {
      if (l.level != LogLevel::Error) continue;
      ++errors;
      if (l.text.rfind(c.line, 0) == 0) ++named;
    }
    EXPECT_GE(named, 1u) << c.what;
    // Update is called again each frame and may fail each time; the others are dropped after their
    // first failure.
    if (std::string(c.what) != "update") {
      EXPECT_EQ(errors, 1u) << c.what << ": reported once, then it is over";
    }
  }
}

// Over 0.5 s the calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5, five in all, and the throwing one
// must neither stop nor hold up its neighbour.
TEST(GuardedCallsTest, AFailingRepeatingCallKeepsItsScheduleAndOthersRun) {
  LogCapture log;
  World world;
  Faulty* f = world.CreateObject("victim")->AddBehaviour<Faulty>();
  int calls = 0, others = 0;
  f->InvokeRepeating([&] { ++calls; throw NotStandard{}; }, 0.1f, 0.1f);
  f->InvokeRepeating([&] { ++others; }, 0.1f, 0.1f);
  for (int i = 0; i < 25; ++i) world.Tick(0.02f);  // 0.5 s
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(others, 5);
}

}  // namespace
}  // namespace hc
