// The log capture's two kinds of match say which they are: a fragment or a whole line.
#include <gtest/gtest.h>

#include "platform/log.h"

namespace hc {
namespace {

TEST(LogCaptureTest, FragmentsAndWholeLines) {
  LogCapture log;
  log::Info("GameOver");
  log::Info("GameOver panel shown");
  log::Warning("no GameOver here");
  struct Case {
    const char* text;
    bool contains, containsLine;
    size_t countContaining, count;
  } cases[] = {
      {"GameOver", true, true, 3, 1},
      {"panel", true, false, 1, 0},
      {"GameOver panel shown", true, true, 1, 1},
      {"absent", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(log.Contains(c.text), c.contains) << c.text;
    EXPECT_EQ(log.ContainsLine(c.text), c.containsLine) << c.text;
    EXPECT_EQ(log.CountContaining(c.text), c.countContaining) << c.text;
    EXPECT_EQ(log.Count(c.text), c.count) << c.text;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "GameOver"));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "GameOver"));
}

}  // namespace
}  // namespace hc
