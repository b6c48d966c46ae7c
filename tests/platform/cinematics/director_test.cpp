/*
 * Plays a two second timeline through a PlayableDirector and checks on which frame each event
 * lands, and how pausing, stopping, looping and the time scale affect it. Messages reach a
 * recorder on the director's own object, while the Camera track switches a bound child object on
 * and off. Frames last 0.125 s, so event times fall exactly on frame ends. A separate test feeds
 * broken timelines to the parser and checks the field each error names.
 */
#include "platform/cinematics/playable_director.h"

#include <gtest/gtest.h>

#include "platform/content.h"
#include "platform/world.h"

namespace hc {
namespace {

class CutInLog : public Behaviour {
 public:
  std::vector<std::pair<std::string, long long>> calls;
  HC_FIELDS(CutInLog)
  HC_OPERATIONS(Turn, Stage)
  void Turn() { calls.emplace_back("Turn", world().time().frameCount); }
  // The event's int becomes part of the name, so Stage with 2 is recorded as "Stage2".
  void Stage(int i) { calls.emplace_back("Stage" + std::to_string(i), world().time().frameCount); }
};

constexpr float kDt = 0.125f;

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TimelineLibrary::Shared().Clear();
    TimelineLibrary::Shared().Add("CutIn", Json::parse(R"({"duration": 2.0, "tracks": [
        {"name": "Self", "events": [{"time": 0.0, "message": "Stage", "int": 0}, {"time": 0.5, "message": "Turn"},
                                    {"time": 2.0, "message": "Stage", "int": 2}]},
        {"name": "Camera", "events": [{"time": 0.25, "activate": true}, {"time": 1.0, "activate": false}]}]})"));
    root = world.CreateObject("TimeLine");
    log = root->AddBehaviour<CutInLog>();
    camera = world.CreateObject("Camera", root);
    // Starts inactive, so the track's switch to active at 0.25 s is visible as a change.
    camera->SetActive(false);
    director = root->AddBehaviour<PlayableDirector>();
    director->playOnAwake = false;
    director->timeline.timeline = TimelineLibrary::Shared().Get("CutIn");
    // The key is the track's name. The Self track has no binding, and its messages arrive at the
    // log on the director's object.
    director->bindings["Camera"] = camera->handle();
    director->stopped = [this](PlayableDirector&) { stoppedAt.push_back(world.time().frameCount); };
  }
  void TearDown() override { TimelineLibrary::Shared().Clear(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kDt);
  }
  std::vector<long long> stoppedAt;  // before the world: the director reports its stop as the world goes
  World world;
  SceneObject* root = nullptr;
  SceneObject* camera = nullptr;
  CutInLog* log = nullptr;
  PlayableDirector* director = nullptr;
};

TEST_F(DirectorTest, EventsFireOnTheFrameTheirTimeIsReachedThenItStops) {
  director->Play();
  EXPECT_EQ(director->state(), PlayState::Playing);
  Frames(1);  // 0 -> 0.125: the event at 0
  EXPECT_EQ(log->calls, (std::vector<std::pair<std::string, long long>>{{"Stage0", 1}}));
  EXPECT_FALSE(camera->activeSelf());
  Frames(1);  // 0.25
  EXPECT_TRUE(camera->activeSelf());
  Frames(2);  // 0.5
  EXPECT_EQ(log->calls.back(), (std::pair<std::string, long long>{"Turn", 4}));
  Frames(4);  // 1.0
  EXPECT_FALSE(camera->activeSelf());
  // Eight frames have passed, and seven more make 15 x 0.125 = 1.875 s, one frame short of the
  // end.
  Frames(7);
  EXPECT_EQ(director->state(), PlayState::Playing);
  EXPECT_DOUBLE_EQ(director->time(), 1.875);
  Frames(1);  // 2.0: the last event, then the end
  EXPECT_EQ(log->calls.back(), (std::pair<std::string, long long>{"Stage2", 16}));
  EXPECT_EQ(director->state(), PlayState::Stopped);
  EXPECT_EQ(stoppedAt, std::vector<long long>{16});
  EXPECT_EQ(log->calls.size(), 3u);
}

TEST_F(DirectorTest, PauseHoldsTimeAndStopRewinds) {
  director->Play();
  Frames(2);
  director->Pause();
  Frames(8);
  EXPECT_DOUBLE_EQ(director->time(), 0.25);
  // Just Stage0 has fired: the eight paused frames would otherwise have carried the director past
  // Turn at 0.5 s.
  EXPECT_EQ(log->calls.size(), 1u);
  director->Play();  // resumes where it was
  Frames(2);
  EXPECT_EQ(log->calls.back().first, "Turn");
  director->Stop();
  // Stop rewinds to 0 and reports through the callback, unlike Pause, which keeps the time at
  // 0.25.
  EXPECT_EQ(director->time(), 0.0);
  EXPECT_EQ(stoppedAt.size(), 1u);
  director->Stop();
  EXPECT_EQ(stoppedAt.size(), 1u) << "stopping a stopped director reports nothing";
  director->Play();  // from the start: the event at 0 again
  Frames(1);
  EXPECT_EQ(log->calls.back().first, "Stage0");
}

TEST_F(DirectorTest, GameTimeScaleFreezesAndLoopRepeats) {
  director->wrapMode = DirectorWrapMode::Loop;
  director->Play();
  world.SetTimeScale(0);
  Frames(10);
  // Even the event at 0 waits for time to move: Play alone does not fire it, and neither does a
  // tick with a time scale of 0.
  EXPECT_TRUE(log->calls.empty());
  world.SetTimeScale(1);
  // 32 x 0.125 = 4 s, so the run ends exactly on the second wrap, whose events at 2 s and at 0
  // both count.
  Frames(32);  // two full runs
  size_t stage0 = std::count_if(log->calls.begin(), log->calls.end(), [](auto& c) { return c.first == "Stage0"; });
  size_t stage2 = std::count_if(log->calls.begin(), log->calls.end(), [](auto& c) { return c.first == "Stage2"; });
  EXPECT_EQ(stage0, 3u) << "at 0, at the wrap to 2 s, at the wrap to 4 s";
  EXPECT_EQ(stage2, 2u);
  EXPECT_EQ(director->state(), PlayState::Playing);
  // A wrap is not a stop, so the callback stays silent while the timeline loops.
  EXPECT_TRUE(stoppedAt.empty());
}

TEST(TimelineContentTest, BadTimelinesNameTheField) {
  struct Case {
    const char* json;
    const char* field;
  };
  // A duration is required and no event may lie beyond it. An event needs a message or an
  // activate, and an int does not go with activate. Tracks are reported by index here, not by
  // name.
  const Case cases[] = {
      {R"({"tracks": []})", "duration"},
      {R"({"duration": 1, "tracks": [{"name": "A", "events": [{"time": 2, "message": "M"}]}]})", "tracks[0].events[0].time"},
      {R"({"duration": 1, "tracks": [{"name": "A", "events": [{"time": 0}]}]})", "tracks[0].events[0]"},
      {R"({"duration": 1, "tracks": [{"name": "A", "events": [{"time": 0, "activate": true, "int": 1}]}]})",
       "tracks[0].events[0].int"},
  };
  for (const Case& c : cases) {
    try {
      // The text is parsed directly, and the path given is the one the error message must carry.
      Timeline::FromJson(Json::parse(c.json), "T", "timelines/T.json");
      ADD_FAILURE() << c.json;
    } catch (const ContentError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(std::string("timelines/T.json: field \"") + c.field + "\""), std::string::npos) << m;
    }
  }
}

}  // namespace
}  // namespace hc
