#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/log.h"

namespace hc {
namespace {

TEST(Files, WriteReplacesAndReadsBackUtf8) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "files-test" / "Save";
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

}  // namespace
}  // namespace hc
