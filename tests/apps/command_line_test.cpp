// The executable run as a player runs it: bad command lines and bad files end with a message and an
// ordinary failure, never an abort and never a silently different game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;  // -1 when the program did not exit normally (a signal, an abort)
  std::string output;
};

Outcome RunGame(const std::string& arguments) {
  std::string command = std::string(HEROCITY_EXE) + " " + arguments + " 2>&1";
  Outcome out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.output.append(buffer.data(), n);
  int status = pclose(pipe);
  if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
  return out;
}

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
