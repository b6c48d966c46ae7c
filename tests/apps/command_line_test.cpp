// The executable run as a player runs it: bad command lines and bad files end with a message and an
// ordinary failure, never an abort and never a silently different game.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/run_game.h"

namespace {

namespace fs = std::filesystem;

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("herocity-command-line-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Data() const { return "--headless --data-dir " + (dir / "data").string(); }
  fs::path dir;
};

TEST_F(CommandLine, BadValuesAreRefusedWithAMessage) {
  struct Case {
    std::string arguments;
    const char* says;
  } cases[] = {
      {"--seconds nan", "expected a number of seconds from 0 to 86400, got \"nan\""},
      {"--seconds inf", "got \"inf\""},
      {"--seconds -1", "got \"-1\""},
      {"--seconds 1e9", "got \"1e9\""},
      {"--seed -5", "expected a whole number from 0 to 18446744073709551615, got \"-5\""},
      {"--seed 18446744073709551616", "got \"18446744073709551616\""},
      {"--seed 7x", "got \"7x\""},
      {"--data-dir ''", "expected a folder, got an empty path"},
  };
  for (const Case& c : cases) {
    Outcome o = RunGame(Data() + " " + c.arguments);
    EXPECT_GT(o.exitCode, 0) << c.arguments << "\n" << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << c.arguments << "\n" << o.output;
    EXPECT_EQ(o.output.find("frames"), std::string::npos) << "ran anyway: " << c.arguments;
  }
}

// Values and combinations that each would have run some other game than the one asked for, or none
// at all while exiting 0: all refused before anything runs, saying which option and why.
TEST_F(CommandLine, OptionsThatCouldNotDoWhatTheySayAreRefused) {
  const std::string report = (dir / "r.json").string();
  struct Case {
    std::string arguments;
    const char* says;
  } cases[] = {
      {"--at nan", "expected a number of seconds from 0 to 3600, got \"nan\""},
      {"--at 1e9", "got \"1e9\""},
      {"--press j@nan", "expected KEY@SECONDS with SECONDS from 0 to 3600, got \"j@nan\""},
      {"--press @1", "expected KEY@SECONDS, got \"@1\""},
      {"--press j", "expected KEY@SECONDS, got \"j\""},
      {"--press j@-1", "got \"j@-1\""},
      {"--press j@3-1", "expected KEY@START-END (a held key) with START and END from 0 to 3600 and END after START"},
      {"--press j@1-x", "got \"j@1-x\""},
      {"--bot --press j@1", "--press: the bot plays without a window"},
      {"--bot --at 3", "--at: the time of a --screenshot, and none is asked for"},
      {"--click 10@1", "expected X,Y@SECONDS (window pixels from the top left) with X and Y whole pixels"},
      {"--click 10,x@1", "got \"10,x@1\""},
      {"--click 10,20,30@1", "got \"10,20,30@1\""},
      {"--click 10,20@1s", "got \"10,20@1s\""},
      {"--screenshot " + (dir / "x.png").string(), "a screenshot needs a window, and --headless runs without one"},
      {"--scene ''", "expected a name, got an empty one"},
      {"--frames 10 --report " + report, "a report file is the bot's"},
      {"--level 6", "--level 6: the game has levels 1 to 5"},
      {"--level 99", "--level 99: the game has levels 1 to 5"},
  };
  for (const Case& c : cases) {
    Outcome o = RunGame(Data() + " " + c.arguments);
    EXPECT_GT(o.exitCode, 0) << c.arguments << "\n" << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << c.arguments << "\n" << o.output;
    EXPECT_EQ(o.output.find("frames ("), std::string::npos) << "ran anyway: " << c.arguments;
  }
  EXPECT_FALSE(fs::exists(report));
}

// Outputs named on the command line never replace the game's own files, and one that cannot be written
// is a failure, with the old file left as it was.
TEST_F(CommandLine, OutputsNeverReplaceTheGamesFilesAndAFailedOneIsAnError) {
  const fs::path data = dir / "data";
  // A first run makes the store and the log.
  ASSERT_EQ(RunGame(Data() + " --seconds 0.1").exitCode, 0);
  ASSERT_TRUE(fs::exists(data / "settings.sqlite"));
  const auto storeSize = fs::file_size(data / "settings.sqlite");
  const std::string bot = "--bot --seconds 1 --data-dir " + data.string();
  for (const std::string& output : {"--record " + (data / "settings.sqlite").string(),
                                    "--report " + (data / "herocity.log").string(),
                                    "--record " + (data / ".." / "data" / "settings.sqlite").string(),
                                    "--report " + std::string(HEROCITY_CONTENT_DIR) + "/Manager.json"}) {
    Outcome o = RunGame(bot + " " + output);
    EXPECT_EQ(o.exitCode, 1) << output << "\n" << o.output;
    EXPECT_NE(o.output.find("refused: "), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("trace hash"), std::string::npos) << "played anyway: " << output;
  }
  EXPECT_EQ(fs::file_size(data / "settings.sqlite"), storeSize);
  Outcome again = RunGame(Data() + " --seconds 0.1");
  EXPECT_EQ(again.exitCode, 0) << again.output;

  // /proc takes no new file: the write fails after the run, which must not say it wrote.
  Outcome failed = RunGame(bot + " --report /proc/herocity-report.json");
  EXPECT_EQ(failed.exitCode, 1) << failed.output;
  EXPECT_NE(failed.output.find("could not write the report to /proc/herocity-report.json"), std::string::npos)
      << failed.output;
  EXPECT_EQ(failed.output.find("wrote the report"), std::string::npos) << failed.output;
}

TEST_F(CommandLine, AGoodCommandLineRunsItsFrames) {
  Outcome o = RunGame(Data() + " --seconds 0.5 --seed 18446744073709551615");
  EXPECT_EQ(o.exitCode, 0) << o.output;
  EXPECT_NE(o.output.find("seed 18446744073709551615"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("ran 30 frames"), std::string::npos) << o.output;
}

// The mode and level as the menu would choose them: the siege arena in the siege mode is at crime level 5
// within its first second; unknown modes and levels are refused before anything runs.
TEST_F(CommandLine, TheModeAndLevelReachTheGame) {
  Outcome o = RunGame(Data() + " --scene SurvivalScene3 --mode siege --level 3 --seconds 1.1");
  EXPECT_EQ(o.exitCode, 0) << o.output;
  EXPECT_NE(o.output.find("crime level 5"), std::string::npos) << o.output;
  for (const char* bad : {"--mode SIEGE_GAME", "--level 0", "--level -1", "--hero-kind gun"}) {
    Outcome refused = RunGame(Data() + " " + bad);
    EXPECT_GT(refused.exitCode, 0) << bad << "\n" << refused.output;
    EXPECT_EQ(refused.output.find("frames"), std::string::npos) << "ran anyway: " << bad;
  }
}

TEST_F(CommandLine, AFolderThatRefusesFilesIsNamedAsTheFault) {
  // /proc refuses new files even to root, where a permission bit would not.
  Outcome o = RunGame("--headless --data-dir /proc --seconds 0");
  EXPECT_EQ(o.exitCode, 1) << o.output;
  EXPECT_NE(o.output.find("the data folder /proc cannot be written"), std::string::npos) << o.output;
}

TEST_F(CommandLine, ANumberTooLargeInTheConfigurationIsAnErrorNotAnAbort) {
  fs::path content = dir / "content";
  fs::copy(HEROCITY_CONTENT_DIR, content, fs::copy_options::recursive);
  std::ofstream(content / "Manager.json") << R"({"playerConfig": {"coin": 1e999}})";
  Outcome o = RunGame(Data() + " --seconds 0 --content " + content.string());
  EXPECT_EQ(o.exitCode, 1) << o.output;
  EXPECT_NE(o.output.find((content / "Manager.json").string() + ": cannot be read as JSON"), std::string::npos)
      << o.output;
}

}  // namespace
