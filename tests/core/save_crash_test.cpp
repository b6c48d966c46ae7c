// The crash trial: a process saving progress through the game manager is killed at many moments, and the
// stored record is always the one before the save in flight or the one it was writing, never torn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/game_manager.h"
#include "core/save_record.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/settings_store.h"
#include "small_config.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

std::string RecordWithCoins(int coins) {
  ManagerVars v = SmallConfig();
  v.playerConfig.coin = coins;
  return WriteSaveRecord(v);
}

// The child: saves coins 1, 2, 3, ... through the game manager, telling the parent after each save has
// returned. It never ends by itself before it is killed.
[[noreturn]] void SaveForever(const std::string& storePath, int ackFd) {
  log::SetConsole(false);
  ManagerVars::ReplaceShared(SmallConfig());
  World world;
  world.Service<Preferences>().Use(SqliteSettingsStore::Open(storePath));
  GameManager* gm = GameManager::Instance();
  for (int coins = 1; coins < 1000000; ++coins) {
    gm->Vars().playerConfig.coin = coins;
    gm->SetAchive();
    if (write(ackFd, &coins, sizeof coins) != sizeof coins) _exit(3);
  }
  _exit(0);
}

TEST(SaveCrashTrial, AKilledSaveLeavesTheOldOrTheNewRecord) {
  fs::path dir = fs::path(::testing::TempDir()) / ("save-crash-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string storePath = (dir / "settings.sqlite").string();
  {
    auto store = SqliteSettingsStore::Open(storePath);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetString(kArchiveKey, RecordWithCoins(0)));
  }

  // Kill after this many acknowledged saves: at once (while the store opens), early, and deep in the loop;
  // the save in flight at the kill lands anywhere inside the store's transaction.
  const int killAfter[] = {0, 0, 1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 1, 4, 9, 16, 25, 36, 49, 64};
  int lastSeen = 0;  // coins of the newest record any earlier trial left
  for (int target : killAfter) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveForever(storePath, fds[1]);
    }
    close(fds[1]);
    int acked = 0, got = 0;
    while (acked < target && read(fds[0], &got, sizeof got) == sizeof got) acked = got;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The saver went on while the kill was on its way: the pipe holds what it acknowledged meanwhile.
    while (read(fds[0], &got, sizeof got) == sizeof got) acked = got;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself (status " << status << ")";

    auto store = SqliteSettingsStore::Open(storePath);
    ASSERT_TRUE(store) << "the store is unreadable after a kill";
    std::optional<std::string> text = store->Find(kArchiveKey);
    ASSERT_TRUE(text) << "the record vanished after a kill";
    ManagerVars read = SmallConfig();
    ASSERT_TRUE(ReadSaveRecord(*text, read)) << "torn record: " << *text;
    const int coins = read.playerConfig.coin;
    // The child starts again from 1, so the old record is the previous trial's when nothing landed.
    const bool old = acked == 0 && coins == lastSeen;
    EXPECT_TRUE(old || coins == acked || coins == acked + 1)
        << "after " << acked << " acknowledged saves the record holds " << coins << " coins";
    EXPECT_EQ(*text, RecordWithCoins(coins));
    EXPECT_FALSE(store->HasKey(kUnreadArchiveKey));
    lastSeen = coins;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hc::test
