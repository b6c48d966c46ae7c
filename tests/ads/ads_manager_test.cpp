/*
 * Plays the advert manager against a simulated network in a world ticked by hand, and checks what
 * it requests, shows, pays and reports. The fixture sets the configuration, the date and the
 * network's latency; a test can then arrange failures or test mode before it calls Start, which
 * builds the manager from JSON and so sends the first requests. Run moves time on, Units gives the
 * requested units in order, and AnalyticsLines and LogCapture gather what was written.
 */
#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include "ads/analytics_lines.h"
#include "core/manager_vars.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/content.h"
#include "platform/log.h"

namespace hc::test {
namespace {

// Distinct units per tier and alternate, so fallback and rotation can be seen in the requests.
const char* kManager = R"({"objects": [{"name": "AdsManager", "behaviours": [{"type": "AdsManager", "fields": {
  "videoIDHight": "vh", "videoIDHight1": "vh1", "videoIDHight2": "vh2",
  "videoIDMiddle": "vm", "videoIDMiddle1": "vm1", "videoIDMiddle2": "vm2",
  "videoIdLow": "vl", "videoIdLow1": "vl1", "videoIdLow2": "vl2",
  "interstitialIDHight": "ih", "interstitialIDHight1": "ih1", "interstitialIDHight2": "ih2",
  "interstitialIDMiddle": "im", "interstitialIDMiddle1": "im1", "interstitialIDMiddle2": "im2",
  "interstitialIDLow": "il", "interstitialIDLow1": "il1", "interstitialIDLow2": "il2",
  "analyticsAppKey": "k3y-for-tests"}}]}]})";

class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetContentRoot(HEROCITY_CONTENT_DIR);
    ManagerVars v = ManagerVars::FromJson(ReadJsonFile(ManagerVars::ResourcePath()), "Manager.json");
    // With this flag on, the manager asks for the test units instead of those in kManager. The
    // shared configuration is replaced before every test, so a test that changes it does not
    // affect the next.
    v.gameDefaultConfig.isTasking = false;
    ManagerVars::ReplaceShared(std::move(v));
    // Past the grace period, in which videos pay without being shown.
    world.clock().Fix({2024, 8, 1, 12, 0, 0});
    net().defaults().latency = 0.5f;
  }
  // Kept out of SetUp because the first requests go out while the objects are built: forced
  // failures and configuration changes must be in place by then.
  void Start() {
    BuildObjects(Json::parse(kManager), "ads_test.json", world);
    ads = AdsManager::Registered();
    ASSERT_NE(ads, nullptr);
  }
  SimulatedAdNetwork& net() { return *world.Service<AdService>().simulated(); }
  // Ticks of a tenth of a second, the count rounded to the nearest: 0.5 gives 5 ticks and 6 gives
  // 60. Small steps let an answer and the request that follows it both happen within one Run.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) world.Tick(0.1f);
  }
  std::vector<std::string> Units() const {
    std::vector<std::string> out;
    for (const auto& r : const_cast<AdsManagerTest*>(this)->net().requests()) out.push_back(r.unitId);
    return out;
  }
  World world;
  // Declared after the world it is built from, so it is also destroyed before it.
  AnalyticsLines analytics{world};
  AdsManager* ads = nullptr;
};

// A session of many hours loads an advert after every one shown: the network keeps its latest requests,
// in order, not every one it was ever asked for.
TEST_F(AdsManagerTest, TheNetworkKeepsItsLatestRequestsOnly) {
  auto slot = std::make_shared<AdSlot>();
  constexpr size_t kKept = SimulatedAdNetwork::kRequestsKept;
  size_t most = 0;
  // Runs well past the limit and not to a multiple of it, so the list is trimmed several times and
  // the end falls between round numbers.
  for (size_t i = 0; i < 5 * kKept + 3; ++i) {
    slot->unitId = "u" + std::to_string(i);
    net().Load(slot, {});
    most = std::max(most, net().requests().size());
    if (i % 64 == 0) Run(1);  // answered (and superseded) as they come
  }
  EXPECT_LE(most, 2 * kKept);
  const auto& kept = net().requests();
  ASSERT_GE(kept.size(), kKept);
  // The last unit asked for is number 5 * kKept + 2, so a list of n entries has to begin at 5 *
  // kKept + 3 - n and go up by one without gaps.
  for (size_t k = 0; k < kept.size(); ++k)
    ASSERT_EQ(kept[k].unitId, "u" + std::to_string(5 * kKept + 3 - kept.size() + k)) << k;
}

TEST_F(AdsManagerTest, StartLoadsTheHighTiersAndOpensAnalytics) {
  Start();
  // No tick has run yet, so these two requests come from building the manager alone.
  EXPECT_EQ(Units(), (std::vector<std::string>{"vh", "ih"}));
  auto lines = analytics.All();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0]["params"]["本次请求高价视频"], "0");
  // The order counts: request events are written first, and the init line comes only third.
  EXPECT_EQ(lines[2]["kind"], "init");
  EXPECT_EQ(lines[2]["channel"], AdsManager::kChannel);
  EXPECT_EQ(lines[3]["kind"], "page_begin");
  EXPECT_EQ(lines[3]["id"], "主页面");
  EXPECT_EQ(lines[4]["kind"], "page_end");
  // Longer than the latency of 0.5 s, so both loads are answered.
  Run(1);
  EXPECT_TRUE(ads->rewardedReady());
  EXPECT_EQ(analytics.Count("视频统计|视频激励广告被加载|0"), 1u);
  EXPECT_EQ(analytics.Count("插屏统计|插屏加载|摘要：插屏广告被成功加载"), 1u);
}

TEST_F(AdsManagerTest, TiersFallBackHighMiddleNormalAndStartOverAfterAPause) {
  // Makes the first unit of all three tiers fail for both kinds. The failure is used up by one
  // request, as the second round below loads the same high units.
  for (const char* kind : {"v", "i"}) {
    for (const char* tier : {"h", "m", "l"}) net().ForceFail(std::string(kind) + tier);
  }
  Start();
  // Three tiers at 0.5 s each take about 1.5 s, so the whole round has failed by now and the retry
  // has not begun.
  Run(2);
  EXPECT_EQ(Units(), (std::vector<std::string>{"vh", "ih", "vm", "im", "vl", "il"}));
  for (const char* e : {"视频统计|高价视频请求失败|0", "视频统计|本次请求中价视频|0", "视频统计|中价视频请求失败|0",
                        "视频统计|本次请求普通视频|0", "插屏统计|高价插屏请求失败|0", "插屏统计|中价插屏请求失败|0",
                        "插屏统计|本次请求普通插屏|0"})
    EXPECT_EQ(analytics.Count(e), 1u) << e;
  EXPECT_FALSE(ads->rewardedReady());

  // With nothing loaded a video grants nothing.
  bool paid = false;
  LogCapture logs;
  ads->ADSVideoShow(1, [&] { paid = true; }, "看广告恢复生命值");
  EXPECT_TRUE(logs.Contains("激励视频加载失败"));
  EXPECT_FALSE(paid);

  // One failed round does not leave the run without adverts: both kinds try the high tier again.
  Run(AdsManager::kRetrySeconds);
  // The six requests of the first round plus one new request for each kind.
  EXPECT_EQ(Units().size(), 8u);
  EXPECT_EQ(Units()[6], "vh");
  EXPECT_EQ(Units()[7], "ih");
  Run(1);
  EXPECT_TRUE(ads->rewardedReady());
  EXPECT_TRUE(ads->interstitialReady());
}

TEST_F(AdsManagerTest, AWatchedVideoPaysOnceAndRotatesItsTier) {
  Start();
  Run(1);
  int paid = 0;
  ads->ADSVideoShow(1, [&] { ++paid; }, "重新开始游戏");
  EXPECT_EQ(net().shows(), 1);
  EXPECT_EQ(analytics.Count("视频统计|视频事件触发|摘要：重新开始游戏"), 1u);
  EXPECT_EQ(analytics.Count("视频广告事件统计|视频事件触发|摘要：重新开始游戏"), 1u);
  // Long enough for the video to play out, pay, and have its successor loaded, which the next show
  // needs.
  Run(6);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(analytics.Count("视频统计|激励视频被观看完毕|1重新开始游戏"), 1u);
  // The two phrases differ by a character in the middle, so neither count can pick up the other's
  // lines.
  EXPECT_EQ(analytics.Count("激励视频未被观看完毕"), 0u);  // it was watched to the end
  EXPECT_EQ(ads->videoIDHight, "vh1");
  EXPECT_EQ(Units().back(), "vh1");  // the next load asks the high tier's alternate

  ads->ADSVideoShow(1, [&] { ++paid; }, "重新开始游戏");
  Run(6);
  EXPECT_EQ(paid, 2);
  EXPECT_EQ(ads->videoIDHight, "vh2");
  ads->ADSVideoShow(1, [&] { ++paid; }, "重新开始游戏");
  Run(6);
  // The rotation goes vh, vh1, vh2 and back to vh1: the unit it started with does not come round
  // again.
  EXPECT_EQ(ads->videoIDHight, "vh1");
}

TEST_F(AdsManagerTest, AVideoClosedEarlyPaysNothingAndLoadsTheHighTierAgain) {
  Start();
  Run(1);
  bool paid = false;
  ads->ADSVideoShow(1, [&] { paid = true; }, "签到多倍金币");
  Run(1);
  // Fails here if no advert is open, so the checks below cannot pass on a video that never
  // started.
  ASSERT_TRUE(net().Close());
  // Counted after the close and before the next ticks: the new request goes out while the world
  // runs on. The unit moves on to vh1 although nothing was paid.
  size_t before = Units().size();
  Run(1);
  EXPECT_FALSE(paid);
  EXPECT_EQ(analytics.Count("视频统计|激励视频未被观看完毕|0签到多倍金币"), 1u);
  EXPECT_EQ(analytics.Count("激励视频被观看完毕"), 0u);
  ASSERT_EQ(Units().size(), before + 1);
  EXPECT_EQ(Units().back(), "vh1");
}

TEST_F(AdsManagerTest, GracePeriodGrantsAtOnceAndReportsNothing) {
  // The boundary belongs to the grace period: midnight on the 12th still grants, one second later
  // adverts are shown.
  struct Case {
    LocalDateTime now;
    bool adverts;
  } cases[] = {
      {{2024, 7, 12, 0, 0, 0}, false},  // exactly three days
      {{2024, 7, 12, 0, 0, 1}, true},
      {{2024, 7, 10, 9, 0, 0}, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own world, since the date has to be fixed before its manager is built.
    World w;
    AnalyticsLines lines(w);
    w.clock().Fix(c.now);
    w.Service<AdService>().simulated()->defaults().latency = 0.1f;
    BuildObjects(Json::parse(kManager), "ads_test.json", w);
    AdsManager* m = AdsManager::Registered();
    for (int i = 0; i < 5; ++i) w.Tick(0.1f);
    bool paid = false;
    m->ADSVideoShow(1, [&] { paid = true; }, "获得签到皮肤");
    m->ADSInterstitialShow("无");
    EXPECT_EQ(paid, !c.adverts) << c.now.day << " " << c.now.second;
    // Three events hold this phrase: two for the video request and one for the interstitial.
    // Within the grace period there are none.
    EXPECT_EQ(lines.Count("事件触发"), c.adverts ? 3u : 0u);
    EXPECT_EQ(w.Service<AdService>().simulated()->shows() > 0, c.adverts);
  }
}

TEST_F(AdsManagerTest, InterstitialsComeAtMostOncePerThirtySeconds) {
  net().Configure("ih", {1, 0.5f, 1});
  net().Configure("ih1", {1, 0.5f, 1});
  Start();
  Run(1);
  ads->ADSInterstitialShow("无");
  EXPECT_EQ(net().shows(), 1);
  Run(10);
  ads->ADSInterstitialShow("无");  // 10 s later: refused
  EXPECT_EQ(net().shows(), 1);
  // 10 s and 21 s make 31 s since the first advert. The refused try at 10 s does not start the
  // wait again; otherwise only 21 s would have passed.
  Run(21);
  ads->ADSInterstitialShow("无");  // 31 s after the first
  EXPECT_EQ(net().shows(), 2);
  // One tick brings in the second advert's display event while it is still open, hence two
  // displays below but one close.
  Run(0.1f);
  EXPECT_EQ(analytics.Count("插屏统计|插屏事件触发|摘要：无"), 2u);
  EXPECT_EQ(analytics.Count("插屏统计|观看完插屏|摘要：插屏广告被成功关闭"), 1u);
  EXPECT_EQ(analytics.Count("插屏统计|插屏展示|摘要：插屏广告被成功显示"), 2u);
}

TEST_F(AdsManagerTest, RequestEventsComeAtMostOncePerSecond) {
  Start();
  Run(1);
  LogCapture logs;
  ads->ADSVideoShow(1, nullptr, "看视频升两级技能");
  // Half a second is inside the one-second limit, so the second request adds nothing to the first
  // one's two events. The third comes 6 s later and brings the count to four.
  Run(0.5f);
  ads->ADSVideoShow(1, nullptr, "看视频升两级技能");  // tries to show as well, but sends no events
  EXPECT_EQ(analytics.Count("视频事件触发"), 2u);  // the first request's two events
  EXPECT_TRUE(logs.Contains("未统计视频广告"));
  Run(6);
  ads->ADSVideoShow(1, nullptr, "看视频升两级技能");
  EXPECT_EQ(analytics.Count("视频事件触发"), 4u);
}

TEST_F(AdsManagerTest, TestModeUsesTestUnitsAndMarksRewardedSummaries) {
  // Set before Start, because the units are chosen as the manager is built.
  ManagerVars::GetManagerVars().gameDefaultConfig.isTasking = true;
  Start();
  EXPECT_EQ(Units(), (std::vector<std::string>{AdsManager::kTestRewardedUnit, AdsManager::kTestInterstitialUnit}));
  EXPECT_EQ(ads->interstitialVideo, AdsManager::kTestRewardedInterstitialUnit);
  Run(1);
  ads->ADSVideoShow(1, nullptr, "看广告恢复生命值");
  // Rewarded summaries get the test prefix; the interstitial's below stays as it was passed.
  EXPECT_EQ(ads->msg, "测试看广告恢复生命值");
  Run(6);
  ads->ADSInterstitialShow("无");
  EXPECT_EQ(ads->msg, "无");
}

}  // namespace
}  // namespace hc::test
