/*
 * Checks the static event center: listeners are registered under an event code together with their
 * argument types, and a broadcast must bring the same types. The first registration fixes the
 * shape for its event, and adding, removing or broadcasting with another shape throws an error
 * whose exact text is compared. Removal works by equality of callbacks, so the tests build a
 * second callback instead of keeping the first. Since the registrations outlive a test, the
 * fixture clears them on both sides of it.
 */
#include <gtest/gtest.h>

#include "core/event_center.h"

namespace hc::test {
namespace {

// Receives both shapes used below: Show takes the text payload and Ping takes none, so one object
// can offer a matching and a mismatching callback for the same event.
struct Board {
  std::vector<std::string> shown;
  int plain = 0;
  void Show(std::string text) { shown.push_back(text); }
  void Ping() { ++plain; }
};

class EventCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { EventCenter::Clear(); }
  // The callbacks point at the fixture's board, which is destroyed after this, so none may stay
  // registered.
  void TearDown() override { EventCenter::Clear(); }
  template <class F>
  std::string ErrorOf(F&& f) {
    try {
      f();
    } catch (const EventCenterError& e) {
      return e.what();
    }
    return "no error";
  }
  Board board;
};

TEST_F(EventCenterTest, BroadcastingToNobodyIsQuiet) {
  EXPECT_NO_THROW(EventCenter::Broadcast(GameEvent::LevelUP));
  EXPECT_NO_THROW(EventCenter::Broadcast(GameEvent::MISSION_UI, "Mession Succeed"));
}

TEST_F(EventCenterTest, AStringListenerGetsTheText) {
  EventCenter::AddListener(GameEvent::MISSION_UI, EventCallback<std::string>(&board, &Board::Show));
  // A string literal is accepted for a std::string listener, so callers need not build the string
  // themselves.
  EventCenter::Broadcast(GameEvent::MISSION_UI, "Move to next taret pos");
  EXPECT_EQ(board.shown, std::vector<std::string>{"Move to next taret pos"});
  EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(GameEvent::MISSION_UI); }),
            "广播事件错误：事件MESSION_UI对应委托具有不同的类型");
}

TEST_F(EventCenterTest, AddingAnotherShapeFailsAndKeepsTheOldRegistration) {
  EventCenter::AddListener(GameEvent::GameOver, EventCallback<>(&board, &Board::Ping));
  EXPECT_EQ(ErrorOf([&] {
              EventCenter::AddListener(GameEvent::GameOver, EventCallback<std::string>(&board, &Board::Show));
            }),
            "尝试为事件GameOver添加不同类型的委托，当前事件所对应的委托是CallBack，要添加的委托类型为CallBack<string>");
  // The refused listener must leave no trace: the broadcast without arguments still fits, and Ping
  // runs once.
  EventCenter::Broadcast(GameEvent::GameOver);
  EXPECT_EQ(board.plain, 1);
  EXPECT_EQ(ErrorOf([&] {
              EventCenter::RemoveListener(GameEvent::GameOver, EventCallback<std::string>(&board, &Board::Show));
            }),
            "移除监听错误：尝试为事件GameOver移除不同类型的委托，当前委托类型为CallBack，要移除的委托类型为CallBack<string>");
  EXPECT_EQ(EventCenter::ListenerCount(GameEvent::GameOver), 1u);
}

TEST_F(EventCenterTest, PayloadTypesWithoutALabelAreNamedAsTheSourceSpellsThem) {
  EventCenter::AddListener(GameEvent::GameOver, EventCallback<>(&board, &Board::Ping));
  std::string error = ErrorOf([&] {
    // This callback is built without an owner object. It is refused for its shape and never
    // called; only the type names in the message matter.
    EventCenter::AddListener(GameEvent::GameOver, EventCallback<Board*, long>([](Board*, long) {}));
  });
  EXPECT_NE(error.find("要添加的委托类型为CallBack<hc::test::(anonymous namespace)::Board*, long>"), std::string::npos)
      << error;
}

TEST_F(EventCenterTest, AFreshlyBuiltCallbackRemovesTheRegistration) {
  EventCenter::AddListener(GameEvent::LevelUP, EventCallback<>(&board, &Board::Ping));
  // Registering the same callback again is not merged: it is held twice, so one broadcast calls
  // Ping twice.
  EventCenter::AddListener(GameEvent::LevelUP, EventCallback<>(&board, &Board::Ping));
  EventCenter::Broadcast(GameEvent::LevelUP);
  EXPECT_EQ(board.plain, 2);

  // Another object's callback, or another method, is a different registration.
  Board other;
  EventCenter::RemoveListener(GameEvent::LevelUP, EventCallback<>(&other, &Board::Ping));
  EXPECT_EQ(EventCenter::ListenerCount(GameEvent::LevelUP), 2u);

  // Takes away one of the two equal registrations, so the next broadcast raises the count from 2
  // to 3.
  EventCenter::RemoveListener(GameEvent::LevelUP, EventCallback<>(&board, &Board::Ping));
  EventCenter::Broadcast(GameEvent::LevelUP);
  EXPECT_EQ(board.plain, 3);
  EventCenter::RemoveListener(GameEvent::LevelUP, EventCallback<>(&board, &Board::Ping));
  // Removing the last listener also drops the event's entry, which frees its shape and makes a
  // further removal an error.
  EXPECT_FALSE(EventCenter::HasEntry(GameEvent::LevelUP));
  EXPECT_EQ(ErrorOf([&] { EventCenter::RemoveListener(GameEvent::LevelUP, EventCallback<>(&board, &Board::Ping)); }),
            "移除监听错误：没有事件码LevelUP");
}

TEST_F(EventCenterTest, LambdasAndFunctionsOfManyArgumentsKeepTheirIdentity) {
  // Static, so the lambda below can add to it without a capture; reset because its value would
  // survive a repeated run.
  static int total = 0;
  total = 0;
  // Each call of make evaluates the same lambda expression with the same owner, so the callbacks
  // compare equal although they are built separately.
  auto make = [this] { return EventCallback<int, float, bool, std::string, Vec3>::Bind(this, [](int a, float b, bool c, std::string d, Vec3 e) { total += a + static_cast<int>(b) + c + static_cast<int>(d.size() + e.x); }); };
  EventCenter::AddListener(GameEvent::COUCH, make());
  EventCenter::Broadcast(GameEvent::COUCH, 1, 2.0f, true, std::string("abc"), Vec3{4, 0, 0});
  // 1 + 2 + 1 for true, then 3 characters plus x of 4, gives 11.
  EXPECT_EQ(total, 11);
  EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(GameEvent::COUCH, 1, 2.0, true, "abc", Vec3{}); }),
            "广播事件错误：事件COUCH对应委托具有不同的类型");  // a double is not a float
  EventCenter::RemoveListener(GameEvent::COUCH, make());
  EXPECT_FALSE(EventCenter::HasEntry(GameEvent::COUCH));
}

TEST_F(EventCenterTest, AListenerMayRemoveItselfWhileCalled) {
  struct Once {
    int calls = 0;
    void Fire() {
      ++calls;
      EventCenter::RemoveListener(GameEvent::MessageBoard, EventCallback<>(this, &Once::Fire));
    }
  } once;
  EventCenter::AddListener(GameEvent::MessageBoard, EventCallback<>(&once, &Once::Fire));
  EventCenter::AddListener(GameEvent::MessageBoard, EventCallback<>(&board, &Board::Ping));
  EventCenter::Broadcast(GameEvent::MessageBoard);
  EventCenter::Broadcast(GameEvent::MessageBoard);
  EXPECT_EQ(once.calls, 1);
  // The board's listener stands behind the one that removes itself and must not be skipped in that
  // round, so it counts both broadcasts.
  EXPECT_EQ(board.plain, 2);
}

}  // namespace
}  // namespace hc::test
