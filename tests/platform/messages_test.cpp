// Named messages: the three delivery rules, and a receiver skipped for its argument is never lost silently.
#include <gtest/gtest.h>

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {
namespace {

inline constexpr Message<int> kHit{"Hit"};
inline constexpr Message<> kPing{"Hit"};  // the same name sent without an amount

class TakesAmount : public Behaviour {
 public:
  HC_FIELDS(TakesAmount)
  HC_OPERATIONS(Hit)
  void Hit(int v) { got.push_back(v); }
  std::vector<int> got;
};

class TakesNothing : public Behaviour {
 public:
  HC_FIELDS(TakesNothing)
  HC_OPERATIONS(Hit)
  void Hit() { ++calls; }
  int calls = 0;
};

HC_REGISTER_BEHAVIOUR(TakesAmount);

TEST(MessagesTest, DeliveryRules) {
  struct Case {
    const char* what;
    // amount picks the message, kHit with 7 or the bare kPing; the other two pick which receivers
    // are attached.
    bool amount, withInt, withNothing;
    bool received;
    size_t intCalls;
    int nothingCalls;
    // Whether an error is expected because a message without an amount met a receiver that needs
    // one.
    bool shapeError;
  } cases[] = {
      {"amount to both", true, true, true, true, 1, 1, false},
      {"amount to a receiver of nothing", true, false, true, true, 0, 1, false},
      {"nothing to both", false, true, true, true, 0, 1, true},
      {"nothing to an amount receiver", false, true, false, false, 0, 0, true},
      {"to nobody", true, false, false, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Two cases expect the TakesAmount error although it is reported once per kind, so each case
    // needs its own log and world.
    LogCapture log;
    World world;
    SceneObject* o = world.CreateObject(c.what);
    TakesAmount* a = c.withInt ? o->AddBehaviour<TakesAmount>() : nullptr;
    TakesNothing* n = c.withNothing ? o->AddBehaviour<TakesNothing>() : nullptr;
    // The result tells whether a receiver was really called: one skipped for its argument does not
    // count.
    bool got = c.amount ? world.SendMessage(*o, kHit, 7) : o->SendMessage(kPing);
    EXPECT_EQ(got, c.received) << c.what;
    if (a) {
      EXPECT_EQ(a->got.size(), c.intCalls) << c.what;
    }
    if (n) {
      EXPECT_EQ(n->calls, c.nothingCalls) << c.what;
    }
    EXPECT_EQ(log.Contains(LogLevel::Error, "carries no amount, but TakesAmount"), c.shapeError) << c.what;
    // The warning goes with a false result, even when a receiver was there but skipped.
    EXPECT_EQ(log.Contains(LogLevel::Warning, "has no receiver"), !c.received) << c.what;
  }
}

TEST(MessagesTest, ASkippedKindIsReportedOncePerKind) {
  LogCapture log;
  World world;
  // Each send reaches TakesNothing and skips TakesAmount, so three skips must leave one error.
  for (int i = 0; i < 3; ++i) {
    SceneObject* o = world.CreateObject("soldier");
    o->AddBehaviour<TakesNothing>();  // a health bar, say, that only shows the hit
    o->AddBehaviour<TakesAmount>();
    world.SendMessage(*o, "Hit");  // the plain-name form is checked the same way
  }
  size_t errors = 0;
  // Adds 1 for each error line whatever its text, so an unrelated error would fail the test too.
  for (const LogLine& l : log.lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1u);
}

TEST(MessagesTest, ANameNoKindListsIsAnErrorOnceAndAKnownOneOnlyWarns) {
  LogCapture log;
  World world;
  SceneObject* wall = world.CreateObject("wall");  // nothing on it takes hits: a bullet hitting a wall
  EXPECT_FALSE(world.SendMessage(*wall, "Hit", 3));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "SendMessage"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SendMessage Hit has no receiver on \"wall\""));
  // The misspelt name is sent three times but logged once. Count compares whole lines, so the text
  // below must match the complete message.
  for (int i = 0; i < 3; ++i) world.SendMessage(*wall, "Hti", 3);
  EXPECT_EQ(log.Count("SendMessage Hti: no behaviour kind has an operation of that name (misspelt?)"), 1u);
}

}  // namespace
}  // namespace hc
