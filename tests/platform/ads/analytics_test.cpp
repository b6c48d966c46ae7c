/*
 * Checks the analytics service by reading back the file it writes, one JSON object per line.
 * Reports made before a usable output path is set wait in memory and are written once there is
 * one. The tests also cover the time stamped on a report, the hiding of the application key in
 * file and log, and the behaviour when the file cannot be opened.
 */
#include "platform/ads/analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/world.h"

namespace hc {
namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder;
    // removing it first clears what an earlier run may have left.
    dir = std::filesystem::temp_directory_path() / ("hc_analytics_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Opens the file afresh on each call; a file that does not exist gives an empty list.
  std::vector<nlohmann::json> Lines() {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "data" / Analytics::kDefaultFileName);
    for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));  // throws if not JSON
    return out;
  }
  std::filesystem::path dir;
  World world;
};

TEST_F(AnalyticsTest, ReportsAreJsonLinesWithTheirFields) {
  auto& a = world.Service<Analytics>();
  a.PageBegin("早");  // before the file is known: kept, not lost
  EXPECT_EQ(a.pendingLines(), 1u);
  a.SetOutputPath((dir / "data" / Analytics::kDefaultFileName).string());
  // A quarter is exact in binary floating point, so the stamp can be compared for equality below.
  world.Tick(0.25f);
  LogCapture logs;
  a.Initialize("5f3e1a2b9c8d7e6f", "TapTap");
  a.PageEnd("主页面");
  a.Event("开始");
  a.Event("等级", 3);
  a.Event("插屏统计", {{"插屏事件触发", "摘要：无"}});
  double fake = 99.5;
  a.SetTimeSource([&] { return fake; });
  a.Event("视频统计", 1, {{"本次请求高价视频", "0无"}, {"x", "y"}});

  auto lines = Lines();
  // One page_begin held back, then init, page_end and four events.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0]["kind"], "page_begin");
  EXPECT_EQ(lines[0]["id"], "早");
  EXPECT_EQ(lines[0]["t"], 0.0);
  EXPECT_EQ(lines[1]["kind"], "init");
  EXPECT_EQ(lines[1]["channel"], "TapTap");
  EXPECT_EQ(lines[1]["t"], 0.25);
  EXPECT_EQ(lines[2]["kind"], "page_end");
  EXPECT_FALSE(lines[3].contains("value"));
  EXPECT_FALSE(lines[3].contains("params"));
  EXPECT_EQ(lines[4]["value"], 3);
  EXPECT_EQ(lines[5]["params"]["插屏事件触发"], "摘要：无");
  EXPECT_EQ(lines[6]["t"], 99.5);
  EXPECT_EQ(lines[6]["value"], 1);
  EXPECT_EQ(lines[6]["params"].size(), 2u);

  // The key is never written or logged in clear.
  std::ifstream in(dir / "data" / Analytics::kDefaultFileName);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all.find("5f3e1a2b9c8d7e6f"), std::string::npos);
  // The first two and last two characters survive around three stars.
  EXPECT_EQ(lines[1]["app_key"], "5f***6f");
  for (auto& l : logs.lines()) EXPECT_EQ(l.text.find("5f3e1a2b9c8d7e6f"), std::string::npos) << l.text;
  EXPECT_TRUE(a.initialized());
}

TEST_F(AnalyticsTest, AnEmptyKeyDoesNotInitialiseAndShortKeysAreHiddenWhole) {
  auto& a = world.Service<Analytics>();
  a.Initialize("", "x");
  EXPECT_FALSE(a.initialized());
  EXPECT_EQ(Analytics::MaskKey("abc"), "***");
}

TEST_F(AnalyticsTest, AnUnwritableFileKeepsTheReports) {
  auto& a = world.Service<Analytics>();
  std::filesystem::create_directories(dir);
  // A regular file in the place of a parent folder makes the path fail whatever permissions the
  // test runs with.
  std::ofstream(dir / "blocker") << "a file where a folder should be";
  LogCapture logs;
  a.SetOutputPath((dir / "blocker" / "analytics.jsonl").string());
  a.Event("a");
  a.Event("b");
  EXPECT_EQ(a.pendingLines(), 2u);
  EXPECT_EQ(logs.lines().size(), 1u) << "one error, not one per report";
  // Setting a usable path is enough to write both waiting reports; no further event or tick is
  // needed.
  a.SetOutputPath((dir / "data" / Analytics::kDefaultFileName).string());
  EXPECT_EQ(Lines().size(), 2u);
}

}  // namespace
}  // namespace hc
