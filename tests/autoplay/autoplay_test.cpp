// The autoplay bot end to end on the real content: from the splash through the menu into the city, its
// fingers recorded and played back, and the trace hash as the proof that a run is reproducible.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "autoplay/autoplay_session.h"
#include "autoplay/input_tape.h"
#include "autoplay/trace_hash.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "support/bot_data_folder.h"

namespace hc::test {
namespace {

using autoplay::AutoplaySession;
using autoplay::InputTape;
using autoplay::RunReport;
using autoplay::RunSettings;

// One run in a data folder of its own, as a new player's first game.
class BotRun {
 public:
  // The bot plays (recording onto `record` when given), or the tape plays when `replay` is given.
  // `watch` looks at the world after each frame and ends the run early by returning false.
  RunReport Play(const RunSettings& s, InputTape* record = nullptr, const InputTape* replay = nullptr,
                 const std::function<bool(World&)>& watch = {}) {
    autoplay::PrepareGame(replay ? replay->settings : s);
    World world(WorldOptions{replay ? replay->settings.seed : s.seed});
    folder_.UseSettings(world);
    RunReport r;
    {
      std::unique_ptr<AutoplaySession> run = replay ? std::make_unique<AutoplaySession>(world, *replay)
                                                    : std::make_unique<AutoplaySession>(world, s, record);
      EXPECT_TRUE(run->Start());
      while (!run->done()) {
        run->Frame();
        if (watch && !watch(world)) break;
      }
      r = run->Finish();
    }
    world.DestroySceneObjects();
    return r;
  }

 private:
  BotDataFolder folder_;
};

RunSettings FreeRoam(float seconds, uint64_t seed = 3) {
  RunSettings s;
  s.seed = seed;
  s.mode = "gta";
  s.seconds = seconds;
  return s;
}

TEST(AutoplayTest, TheBotReachesTheCityThroughTheMenuAndPlays) {
  log::SetConsole(false);
  LogCapture logged;
  RunReport r = BotRun().Play(FreeRoam(18));
  ASSERT_GE(r.scenes.size(), 3u) << r.ToText();
  EXPECT_EQ(r.scenes[0], "LodingScene");
  EXPECT_EQ(r.scenes[1], "ManueScene");
  EXPECT_EQ(r.scenes[2], "GameScene");
  EXPECT_EQ(r.gamesStarted, 1);
  // Every warning and error the game logged is in the report, each text once with its count.
  int warnings = 0, errors = 0;
  for (const LogLine& l : logged.lines()) {
    warnings += l.level == LogLevel::Warning;
    errors += l.level == LogLevel::Error;
  }
  EXPECT_EQ(r.warnings(), warnings);
  EXPECT_EQ(r.errors(), errors);
  for (const auto& p : r.problems) EXPECT_TRUE(logged.Contains(p.level, p.text)) << p.text;
  EXPECT_EQ(r.frames, 18 * 60);
  EXPECT_NEAR(r.gameSeconds, 18, 0.1);
}

// Each run goes through the menu into the city and plays a few seconds there: enough for the traffic,
// the walkers and the bot's fingers to make every second's state depend on all that came before.
constexpr float kHashRunSeconds = 15;

TEST(AutoplayTest, TwoRunsWithOneSeedGiveOneTraceHash) {
  log::SetConsole(false);
  const RunReport first = BotRun().Play(FreeRoam(kHashRunSeconds, 9));
  const RunReport second = BotRun().Play(FreeRoam(kHashRunSeconds, 9));
  ASSERT_EQ(first.scenes.back(), "GameScene");
  EXPECT_EQ(first.traceHash, second.traceHash);
  EXPECT_EQ(first.frames, second.frames);
}

TEST(AutoplayTest, AReplayOfTheRecordedFingersGivesTheRecordingsHash) {
  log::SetConsole(false);
  InputTape tape;
  const RunReport recorded = BotRun().Play(FreeRoam(kHashRunSeconds, 4), &tape);
  ASSERT_EQ(recorded.scenes.back(), "GameScene");
  ASSERT_FALSE(tape.events.empty());
  EXPECT_EQ(tape.traceHash, recorded.traceHash);

  // Through the file, as --record writes it and --replay reads it; no bot plays this time.
  const std::string file = std::filesystem::temp_directory_path() / ("bot-tape-" + std::to_string(::getpid()) + ".json");
  ASSERT_TRUE(tape.Write(file));
  const InputTape read = InputTape::Read(file);
  std::filesystem::remove(file);
  EXPECT_EQ(read.events.size(), tape.events.size());
  EXPECT_EQ(read.settings.seed, 4u);
  const RunReport replayed = BotRun().Play({}, nullptr, &read);
  EXPECT_EQ(replayed.traceHash, recorded.traceHash);
  EXPECT_EQ(replayed.scenes, recorded.scenes);
  EXPECT_EQ(replayed.frames, recorded.frames);
}

TEST(AutoplayTest, TheTraceHashSeesAnObjectMoveAppearOrSwitchOff) {
  World world;
  SceneObject* a = world.CreateObject("A");
  world.CreateObject("B", a);
  const uint64_t before = autoplay::TraceHash::StateOf(world);
  EXPECT_EQ(autoplay::TraceHash::StateOf(world), before);
  a->SetLocalPosition({0, 0, 0.01f});
  const uint64_t moved = autoplay::TraceHash::StateOf(world);
  EXPECT_NE(moved, before);
  a->GetChild(0)->SetActive(false);
  const uint64_t off = autoplay::TraceHash::StateOf(world);
  EXPECT_NE(off, moved);
  world.CreateObject("C");
  EXPECT_NE(autoplay::TraceHash::StateOf(world), off);
}

TEST(AutoplayTest, ABrokenTapeNamesTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {R"([1, 2])", "(top)"},
      {R"({"seed": "x", "events": []})", "seed"},
      {R"({"seed": "-4", "events": []})", "seed"},
      {R"({"seed": "1", "mode": "race", "events": []})", "mode"},
      {R"({"seed": "1", "seconds": -1, "events": []})", "seconds"},
      {R"({"seed": "1", "frameSeconds": 0, "events": []})", "frameSeconds"},
      {R"({"seed": "1"})", "events"},
      {R"({"seed": "1", "events": [[1, "down", 2, 3]]})", "events[0]"},
      {R"({"seed": "1", "events": [[5, "down", 2, 3, 4], [4, "up", 2, 3, 4]]})", "events[1]"},
      {R"({"seed": "1", "events": [[1, "hover", 2, 3, 4]]})", "events[0]"},
      {R"({"seed": "1", "level": "two", "events": []})", "level"},
  };
  for (const Case& c : cases) {
    try {
      InputTape::FromJson(Json::parse(c.text), "tape.json");
      ADD_FAILURE() << c.text << " was taken";
    } catch (const ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("tape.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << c.text << ": " << what;
    }
  }
  // A good one keeps every field.
  const InputTape t = InputTape::FromJson(
      Json::parse(R"({"seed": "18446744073709551615", "mode": "siege", "level": 3, "hero": 1, "heroKind": "hulk",
                      "seconds": 12.5, "frameSeconds": 0.05, "traceHash": "77",
                      "events": [[1, "down", 2, 3.5, 4], [1, "up", 2, 3.5, 4], [9, "move", 1, 0, 0]]})"),
      "tape.json");
  EXPECT_EQ(t.settings.seed, 18446744073709551615ull);
  EXPECT_EQ(t.settings.mode, "siege");
  EXPECT_EQ(t.settings.level, 3);
  EXPECT_EQ(t.settings.hero, 1);
  EXPECT_EQ(t.settings.heroKind, "hulk");
  EXPECT_FLOAT_EQ(t.settings.frameSeconds, 0.05f);
  EXPECT_EQ(t.traceHash, 77u);
  ASSERT_EQ(t.events.size(), 3u);
  EXPECT_EQ(t.events[2].action, PointerAction::Move);
  EXPECT_FLOAT_EQ(t.events[0].at.x, 3.5f);
}

}  // namespace
}  // namespace hc::test
