// The crash trial of a real game: the bot plays the missions (saving at every scene change and finished
// level) and the process is killed at many moments; each time the player's store opens, its record reads
// completely, nothing is set aside as unread and no unlocked level is lost, and the next run goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/manager_vars.h"
#include "core/save_record.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace {

namespace fs = std::filesystem;

// Starts the game and kills it once it has written `lines` lines (whatever it did in the meantime, as
// the pipe runs ahead of the reader), counted from the `loads`-th time the city became active when that is
// given; true when it had to be killed.
bool RunAndKillAfter(const std::string& data, int lines, int loads = 0) {
  int out[2];
  if (pipe(out) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    // The kill points count lines of the console with the developers' lines in it (their usual stream).
    execl(HEROCITY_EXE, HEROCITY_EXE, "--bot", "--mode", "mission", "--seconds", "60", "--seed", "5", "--log-level",
          "debug", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  FILE* in = fdopen(out[0], "r");
  int seen = 0, loaded = 0;
  std::string line;
  for (int c; (loaded < loads || seen < lines) && (c = std::fgetc(in)) != EOF;) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    if (loaded < loads) loaded += line.find("scene \"GameScene\" is active") != std::string::npos;
    else ++seen;
    line.clear();
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  std::fclose(in);
  return WIFSIGNALED(status);
}

TEST(BotKillTrial, AGameKilledWhileItPlaysAndSavesKeepsTheRecordWhole) {
  hc::log::SetConsole(false);
  const fs::path dir = fs::path(::testing::TempDir()) / ("herocity-bot-kill-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string data = (dir / "data").string();
  const std::string config = std::string(HEROCITY_CONTENT_DIR) + "/Manager.json";
  const hc::ManagerVars authored = hc::ManagerVars::FromJson(hc::ReadJsonFile(config), config);
  // Lines into the run: while the store opens, in the menu, as the city loads, and at and around the
  // finished levels' reloads of the city (each a save), counted from the reload itself so the points
  // stay at the reloads however the play before them goes.
  struct Kill {
    int lines, loads;
  };
  const Kill killAfter[] = {{1, 0}, {6, 0}, {17, 0}, {400, 0}, {0, 2}, {2, 2}, {0, 3}, {2, 3}, {30, 2}, {1, 0}, {30, 3}};
  int bestLevel = -1;
  for (const Kill& k : killAfter) {
    SCOPED_TRACE("killed after " + std::to_string(k.lines) + " lines from load " + std::to_string(k.loads));
    EXPECT_TRUE(RunAndKillAfter(data, k.lines, k.loads)) << "the game ended before it was killed";
    if (!fs::exists(fs::path(data) / "settings.sqlite")) continue;  // killed before the store was made
    auto store = hc::SqliteSettingsStore::Open((fs::path(data) / "settings.sqlite").string());
    ASSERT_TRUE(store) << "the store is unreadable after a kill";
    EXPECT_FALSE(store->HasKey(hc::kUnreadArchiveKey));
    std::optional<std::string> text = store->Find(hc::kArchiveKey);
    if (!text) continue;  // killed before the first save
    hc::ManagerVars read = authored;
    ASSERT_TRUE(hc::ReadSaveRecord(*text, read)) << "torn record: " << *text;
    EXPECT_GE(read.playerConfig.MissionMaxLevel, bestLevel) << "an unlocked level was lost: " << *text;
    bestLevel = std::max(bestLevel, read.playerConfig.MissionMaxLevel);
  }
  EXPECT_GT(bestLevel, 0) << "no kill came after a finished level";
  fs::remove_all(dir);
}

}  // namespace
