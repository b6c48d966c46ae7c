/*
 * Checks that text files are replaced whole and that the folder entry also reaches the disk. To
 * see the second, the program defines its own fsync, which notes the folders passed to it and then
 * asks the kernel to do the work. It relies on Linux's /proc.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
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

}  // namespace
}  // namespace hc
