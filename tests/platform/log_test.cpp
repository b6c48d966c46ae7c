/*
 * Logs far more than one file may hold and checks that older files are kept up to a limit, each
 * within its size, and that debug lines are left out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

TEST(LogFile, RotatesBySizeKeepingAFewFiles) {
  fs::path dir = fs::path(::testing::TempDir()) / "log-rotation";
  // Files left by an earlier run would be counted below.
  fs::remove_all(dir);
  ASSERT_TRUE(log::OpenFile((dir / "herocity.log").string(), 2000, 2));
  log::SetConsole(false);
  const std::string line(100, 'x');
  // 200 lines of 100 characters are at least 20,000 bytes, more than three files of 2000 can hold,
  // so old text must be dropped.
  for (int i = 0; i < 200; ++i) log::Info(line);
  log::Debug("a whole table that only debugging wants");
  log::CloseFile();
  log::SetConsole(true);

  std::ifstream current(dir / "herocity.log");
  std::string text((std::istreambuf_iterator<char>(current)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("a whole table"), std::string::npos) << "debug lines stay out of the file";

  uintmax_t total = 0;
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    ++files;
    total += e.file_size();
    EXPECT_LE(e.file_size(), 2000u) << e.path();
  }
  EXPECT_EQ(files, 3u);  // the current file and two older ones
  EXPECT_TRUE(fs::exists(dir / "herocity.1.log"));
  EXPECT_TRUE(fs::exists(dir / "herocity.2.log"));
  EXPECT_LE(total, 6000u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hc
