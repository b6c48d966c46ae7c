/*
 * Writes log lines to real files in a temporary directory, then reads them back to check rotation
 * and the counting of repeats. The open file and the console switch are global to the log, so each
 * test opens its file, silences the console, logs, closes the file before reading it and turns the
 * console on again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

TEST(LogFile, RotatesBySizeKeepingAFewFiles) {
  fs::path dir = fs::path(::testing::TempDir()) / "log-rotation";
  fs::remove_all(dir);
  ASSERT_TRUE(log::OpenFile((dir / "herocity.log").string(), 2000, 2));
  log::SetConsole(false);
  const std::string line(100, 'x');
  // Each line differs by its number, so repeat counting cannot fold them. With at least 102 bytes
  // a line, no more than 19 fit in 2000 bytes, so 200 lines need 11 files or more and the older
  // ones must be dropped.
  for (int i = 0; i < 200; ++i) log::Info(line + std::to_string(i));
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
  EXPECT_EQ(files, 4u);  // the current file, two older ones and the run's start
  EXPECT_TRUE(fs::exists(dir / "herocity.1.log"));
  EXPECT_TRUE(fs::exists(dir / "herocity.2.log"));
  EXPECT_LE(total, 8000u);
  std::ifstream start(dir / "herocity.start.log");
  std::string first((std::istreambuf_iterator<char>(start)), std::istreambuf_iterator<char>());
  // The 0 right after the x's and before the line break matches only the first of the 200 lines;
  // the eleventh, for example, ends in 10.
  EXPECT_NE(first.find(line + "0\n"), std::string::npos) << "the run's first line is kept";
  fs::remove_all(dir);
}

// A line logged again and again (a fault every frame) is one line and a count in the file; every line
// still reaches captures and the console.
TEST(LogFile, RepeatedLinesAreCountedNotWrittenAgain) {
  fs::path dir = fs::path(::testing::TempDir()) / "log-repeats";
  fs::remove_all(dir);
  ASSERT_TRUE(log::OpenFile((dir / "herocity.log").string()));
  log::SetConsole(false);
  LogCapture capture;
  log::Info("the run starts");
  // One line is written and the other 4999 become the count, which stands in the file before the
  // next different line.
  for (int i = 0; i < 5000; ++i) log::Error("a fault every frame");
  log::Warning("a fault every frame");  // another level is another line
  log::Info("something else");
  log::Info("something else");
  log::Info("the last line");
  log::CloseFile();
  log::SetConsole(true);
  EXPECT_EQ(capture.Count("a fault every frame"), 5001u);

  std::ifstream in(dir / "herocity.log");
  std::vector<std::string> lines;
  // Cuts off what stands before the level, so the comparison does not depend on it.
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(l.find(" [") + 1));
  const std::vector<std::string> expected = {"[info] the run starts",
                                             "[error] a fault every frame",
                                             "[error] (the line before came 4999 more times)",
                                             "[warning] a fault every frame",
                                             "[info] something else",
                                             "[info] (the line before came 1 more time)",
                                             "[info] the last line"};
  EXPECT_EQ(lines, expected);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hc
