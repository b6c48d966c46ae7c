// The bot's options as a player types them: a run with its report and recording, the recording played back
// to the same trace hash, and a tampered or broken recording refused with a message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "apps/run_game.h"

namespace {

namespace fs = std::filesystem;

TEST(BotCommand, ARecordedRunReplaysToItsHashAndATamperedOneIsCaught) {
  const fs::path dir = fs::path(::testing::TempDir()) / "herocity-bot-command";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string tape = (dir / "run.tape").string();
  const std::string report = (dir / "run.json").string();
  // Nine seconds: the splash and the menu's choices, without the city's load.
  const Outcome played = RunGame("--bot --mode mission --seconds 9 --seed 12 --record " + tape + " --report " + report);
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_NE(played.output.find("trace hash"), std::string::npos) << played.output;
  std::ifstream in(report);
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object()) << played.output;
  for (const char* key : {"gameSeconds", "frames", "wallSeconds", "speed", "killsByKind", "deaths", "coinsEarned",
                          "levelUps", "highestCrimeLevel", "missionsCompleted", "advertsShown", "problems", "traceHash"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["frames"], 9 * 60);

  const Outcome replayed = RunGame("--replay " + tape);
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_NE(replayed.output.find("the replay matches the recording: trace hash " + j["traceHash"].get<std::string>()),
            std::string::npos)
      << replayed.output;

  // A recording whose fingers were moved plays another game, and says so.
  std::ifstream tapeIn(tape);
  nlohmann::json t = nlohmann::json::parse(tapeIn);
  ASSERT_GT(t["events"].size(), 2u);
  for (auto& e : t["events"]) e[3] = e[3].get<double>() + 300;
  std::ofstream(dir / "moved.tape") << t.dump();
  const Outcome moved = RunGame("--replay " + (dir / "moved.tape").string());
  EXPECT_EQ(moved.exitCode, 2) << moved.output;
  EXPECT_NE(moved.output.find("the replay went another way"), std::string::npos) << moved.output;

  std::ofstream(dir / "broken.tape") << R"({"seed": "1", "events": [[3, "press", 1, 2, 2]]})";
  const Outcome broken = RunGame("--replay " + (dir / "broken.tape").string());
  EXPECT_EQ(broken.exitCode, 1) << broken.output;
  EXPECT_NE(broken.output.find("broken.tape: events[0]"), std::string::npos) << broken.output;
  fs::remove_all(dir);
}

// A tape's settings and rows out of range are refused naming the field, not wrapped, rounded to
// infinity or replaced by some other level or hero.
TEST(BotCommand, ATapeOutOfRangeIsRefusedNamingTheField) {
  const fs::path dir = fs::path(::testing::TempDir()) / "herocity-bot-tape-range";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string row = R"([[3, "down", 1, 2, 2]])";
  struct Case {
    std::string tape;
    const char* says;
  } cases[] = {
      {R"({"seed": "1", "level": 0, "events": [] })", "level: expected 1 to 99"},
      {R"({"seed": "1", "level": 4294967297, "events": [] })", "level: expected 1 to 99"},
      {R"({"seed": "1", "level": 6, "events": [] })", "level 6: the game has levels 1 to 5"},
      {R"({"seed": "1", "hero": 3, "events": [] })", "hero: expected 0 to 2"},
      {R"({"seed": "1", "hero": -1, "events": [] })", "hero: expected 0 to 2"},
      {R"({"seed": "1", "heroKind": "gun", "events": [] })", "heroKind: expected hulk, iron or nothing"},
      {R"({"seed": "1", "events": [[3, "down", 4294967297, 2, 2]] })", "events[0]: pointer id out of range"},
      {R"({"seed": "1", "events": [[3, "down", 1, 1e300, 2]] })", "events[0]: position out of range"},
  };
  for (const Case& c : cases) {
    const fs::path tape = dir / "t.tape";
    std::ofstream(tape) << c.tape;
    const Outcome o = RunGame("--replay " + tape.string());
    EXPECT_EQ(o.exitCode, 1) << c.tape << "\n" << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << c.tape << "\n" << o.output;
    EXPECT_EQ(o.output.find("trace hash"), std::string::npos) << "played anyway: " << c.tape;
  }
  fs::remove_all(dir);
}

// The menu's scene cannot be loaded: the bot gets no further than the splash, however long it runs, and
// that is a failure told by the first error, not a report of a game with no kills.
TEST(BotCommand, ABotThatCannotPlayFailsWithTheFirstError) {
  const fs::path dir = fs::path(::testing::TempDir()) / "herocity-bot-cannot-play";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(HEROCITY_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
  std::ofstream(dir / "content" / "scenes" / "ManueScene.json") << "{ not json";
  const Outcome o = RunGame("--bot --seconds 20 --content " + (dir / "content").string() + " --data-dir " +
                                (dir / "data").string());
  EXPECT_EQ(o.exitCode, 1) << o.output;
  EXPECT_NE(o.output.find("the bot could not play: no game started; the first error: "), std::string::npos)
      << o.output;
  EXPECT_NE(o.output.find("ManueScene.json"), std::string::npos) << o.output;
  fs::remove_all(dir);
}

}  // namespace
