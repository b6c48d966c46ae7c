#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

// Every folder this program syncs, seen by standing in for the C library's fsync (the executable's own
// definition wins over the shared library's) and passing the call on to the kernel.
std::vector<std::string>& SyncedFolders() {
  // Created on first use, so it is ready however early a sync happens.
  static std::vector<std::string> folders;
  return folders;
}
extern "C" int fsync(int fd) {
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    std::error_code ec;
    // The link for a descriptor in /proc names the open folder. The error code overload keeps a
    // failed lookup from throwing through a C function.
    SyncedFolders().push_back(std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string());
  }
  // Calling fsync here would call this function again.
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace hc {
namespace {

TEST(Files, WriteReplacesAndReadsBackUtf8) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "files-test" / "Save";
  // Removes the parent too, so the first write must create the folders.
  std::filesystem::remove_all(dir.parent_path());
  std::string path = (dir / "TestTable.csv").string();
  EXPECT_FALSE(FileExists(path));
  ASSERT_TRUE(WriteTextFile(path, "id,名字\n1,钢铁\n"));
  ASSERT_TRUE(WriteTextFile(path, "id,名字\n2,绿巨人\n"));
  EXPECT_EQ(ReadTextFile(path).value_or(""), "id,名字\n2,绿巨人\n");
  EXPECT_FALSE(FileExists(path + ".tmp"));
  LogCapture log;
  EXPECT_FALSE(ReadTextFile((dir / "missing.csv").string()));
  EXPECT_TRUE(log.Contains("missing.csv"));
  std::filesystem::remove_all(dir.parent_path());
}

TEST(Files, AReplacementIsDurableOnlyOnceItsFolderIsSynced) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "files-durable";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  SyncedFolders().clear();
  ASSERT_TRUE(WriteTextFile((dir / "a.txt").string(), "one"));
  // The recorded paths have symbolic links resolved, so the expected one must too.
  std::string canonical = std::filesystem::canonical(dir).string();
  EXPECT_NE(std::find(SyncedFolders().begin(), SyncedFolders().end(), canonical), SyncedFolders().end())
      << "the rename was left in an unsynced folder";
  std::filesystem::remove_all(dir);
}

// A disk that fills part way through the write (a file size limit refuses the bytes past it, as a full
// disk does): the old file stays whole, no temporary file is left behind, and the failure is said.
TEST(Files, AWriteThatRunsOutOfRoomLeavesTheOldFileWhole) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "files-full";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "run.json").string();
  ASSERT_TRUE(WriteTextFile(path, "the old report"));
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  LogCapture log;
  const bool wrote = WriteTextFile(path, std::string(1 << 20, 'x'));
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(wrote);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write " + path));
  EXPECT_EQ(ReadTextFile(path).value_or(""), "the old report");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "a temporary file was left";
  std::filesystem::remove_all(dir);
}

TEST(Files, TheGamesOwnFilesAreNoOutputs) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "files-own";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directories(dir / "content" / "scenes");
  const std::string data = (dir / "data").string(), content = (dir / "content").string();
  ASSERT_TRUE(WriteTextFile(data + "/settings.sqlite", "a store"));
  std::filesystem::create_symlink(data + "/settings.sqlite", dir / "link.sqlite");
  struct Case {
    std::string path;
    const char* says;  // empty: may be written
  } cases[] = {
      {data + "/settings.sqlite", "the game's own settings.sqlite"},
      {data + "/../data/settings.sqlite", "the game's own settings.sqlite"},
      {(dir / "link.sqlite").string(), "the game's own settings.sqlite"},
      {data + "/settings.sqlite-wal", "the game's own settings.sqlite-wal"},
      {data + "/herocity.log", "the game's own herocity.log"},
      {data + "/herocity.2.log", "the game's own herocity.2.log"},
      {content + "/scenes/GameScene.json", "inside the game's content folder"},
      {data, "is a folder"},
      {"/dev/null", "is not a regular file"},
      {data + "/run.json", ""},
      {(dir / "run.tape").string(), ""},
  };
  for (const Case& c : cases) {
    auto problem = OwnFileProblem(c.path, data, content);
    if (!*c.says) {
      EXPECT_FALSE(problem) << c.path << ": " << *problem;
      continue;
    }
    ASSERT_TRUE(problem) << c.path;
    EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
  }
  std::filesystem::remove_all(dir);
}

// A whole-file read of something without end (or just too large) is refused naming the file, never
// taken until the memory runs out.
TEST(Files, AWholeFileReadHasACapNamingTheFile) {
  std::string text, error;
  EXPECT_FALSE(ReadWholeFile("/dev/zero", text, error, 1 << 20));
  EXPECT_NE(error.find("/dev/zero: larger than the 1 MB a file may be"), std::string::npos) << error;
  EXPECT_TRUE(text.empty());
  LogCapture log;
  EXPECT_FALSE(ReadTextFile("/dev/zero", 1 << 20));
  EXPECT_TRUE(log.Contains("/dev/zero: larger than"));
}

}  // namespace
}  // namespace hc
