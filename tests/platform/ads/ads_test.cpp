/*
 * Drives rewarded and interstitial adverts through load, show and close against the simulated
 * network that the world's advert service provides. Nothing is answered inside LoadAd or Show:
 * answers come while the world ticks, so a test makes a call, advances time and then compares the
 * recorded notifications. The recorder fails a test if a notification arrives during one of its
 * own calls. Fill rate, latency and show length can be set per advert unit, and an answer can be
 * forced.
 */
#include <gtest/gtest.h>

#include "platform/ads/full_screen_ad.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/world.h"

namespace hc {
namespace {

// Subscribes to every notification of an advert and writes down what arrived, and in which frame.
struct Recorder {
  World& world;
  std::vector<std::string> got;
  // Runs parallel to got: entry i is the frame in which got[i] arrived.
  std::vector<long long> frames;
  bool inCall = false;  // set while the game is inside LoadAd or Show
  void Note(std::string what) {
    EXPECT_FALSE(inCall) << what << " arrived inside the call";
    got.push_back(std::move(what));
    frames.push_back(world.time().frameCount);
  }
  // The handlers keep a pointer to this recorder, so it has to exist whenever the advert notifies.
  // The reward handler is set just for a RewardedAd, which leaves an interstitial with four.
  void Attach(FullScreenAd& ad) {
    ad.OnAdLoaded = [this] { Note("loaded"); };
    ad.OnAdFailedToLoad = [this](const AdError& e) { Note("failed:" + std::to_string(e.code)); };
    ad.OnAdOpening = [this] { Note("opening"); };
    ad.OnAdClosed = [this] { Note("closed"); };
    if (auto* r = dynamic_cast<RewardedAd*>(&ad))
      r->OnUserEarnedReward = [this](const Reward& w) { Note("reward:" + w.type + ":" + std::to_string(int(w.amount))); };
  }
  void Load(FullScreenAd& ad) {
    inCall = true;
    ad.LoadAd();
    inCall = false;
  }
  void Show(FullScreenAd& ad) {
    inCall = true;
    ad.Show();
    inCall = false;
  }
};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override { net = world.Service<AdService>().simulated(); ASSERT_TRUE(net); }
  // Advances in ticks of 0.1 s. Adding 0.5 before the cast rounds to the nearest tick, so a
  // product such as 13.99 still gives 14 ticks instead of losing one.
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 10 + 0.5f); i < n; ++i) world.Tick(0.1f);
  }
  // Declared before rec, which binds a reference to it; members are built in this order and
  // destroyed in reverse.
  World world;
  SimulatedAdNetwork* net = nullptr;
  Recorder rec{world};
};

TEST_F(AdsTest, RewardedAdvertWatchedToTheEnd) {
  RewardedAd ad(world, "video-high");
  rec.Attach(ad);
  rec.Load(ad);
  EXPECT_FALSE(ad.IsLoaded());
  Seconds(1.4f);
  EXPECT_TRUE(rec.got.empty()) << "the default load takes 1.5 s";
  Seconds(0.1f);
  ASSERT_EQ(rec.got, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad.IsLoaded());

  // The game may be paused behind the advert: it runs on real time.
  world.SetTimeScale(0);
  rec.Show(ad);
  EXPECT_FALSE(ad.IsLoaded()) << "an advert shows once";
  EXPECT_EQ(rec.got.size(), 1u);
  world.Tick(0.1f);
  EXPECT_EQ(rec.got.back(), "opening");
  AdvertScreen s = net->screen();
  EXPECT_TRUE(s.showing);
  EXPECT_FLOAT_EQ(s.length, 5.0f);
  // The tick that delivers the opening already counts as playing time: 5 s less 0.1 s leaves 4.9
  // s.
  EXPECT_NEAR(s.timeLeft, 4.9f, 1e-4);
  EXPECT_TRUE(s.closeButton);
  Seconds(4.8f);
  EXPECT_NEAR(net->screen().timeLeft, 0.1f, 1e-4);
  EXPECT_EQ(rec.got.back(), "opening");
  Seconds(0.1f);
  EXPECT_EQ(rec.got, (std::vector<std::string>{"loaded", "opening", "reward:coins:1", "closed"}));
  EXPECT_EQ(rec.frames[2], rec.frames[3]) << "the reward, then the close, in the same frame";
  EXPECT_FALSE(net->screen().showing);
}

TEST_F(AdsTest, ClosingEarlyEarnsNothing) {
  RewardedAd ad(world, "video-high");
  net->Configure("video-high", {.latency = 0, .showLength = 5});
  rec.Attach(ad);
  rec.Load(ad);
  world.Tick(0.1f);
  rec.Show(ad);
  Seconds(2);
  EXPECT_TRUE(net->Close());
  EXPECT_EQ(rec.got, (std::vector<std::string>{"loaded", "opening"})) << "closed arrives in the next frame";
  // Runs past the point where the full 5 s would have ended, so a late reward or a second close
  // would show up here.
  Seconds(6);
  EXPECT_EQ(rec.got, (std::vector<std::string>{"loaded", "opening", "closed"}));
  EXPECT_FALSE(net->Close()) << "nothing shows any more";
}

TEST_F(AdsTest, FillRatesForcedAnswersAndLatencies) {
  net->Configure("low", {.fillRate = 0, .latency = 0.5f});
  InterstitialAd a(world, "low");
  rec.Attach(a);
  rec.Load(a);
  Seconds(0.5f);
  EXPECT_EQ(rec.got, std::vector<std::string>{"failed:3"});
  EXPECT_FALSE(a.IsLoaded());
  rec.Show(a);  // not loaded: nothing happens
  Seconds(1);
  EXPECT_EQ(rec.got.size(), 1u);

  // The fill rate of "low" stays 0, so without the forced answer this load would fail like the
  // first.
  net->ForceFill("low");
  rec.Load(a);
  Seconds(0.5f);
  EXPECT_EQ(rec.got.back(), "loaded") << "a forced answer wins over the fill rate";
  rec.Show(a);
  Seconds(3.1f);
  EXPECT_EQ(rec.got, (std::vector<std::string>{"failed:3", "loaded", "opening", "closed"})) << "no reward step";

  net->ForceFail("video", {2, "Network error."});
  RewardedAd b(world, "video");
  Recorder other{world};
  other.Attach(b);
  other.Load(b);
  Seconds(1.5f);
  EXPECT_EQ(other.got, std::vector<std::string>{"failed:2"});
}

TEST_F(AdsTest, SeededPartialFillIsRepeatable) {
  // A fresh world per call means the seed is the sole difference between runs. With no latency one
  // tick answers each load, so the result is a string of 24 letters, L for loaded and F for
  // failed.
  auto run = [](uint64_t seed) {
    World w(WorldOptions{seed});
    auto* n = w.Service<AdService>().simulated();
    n->defaults().fillRate = 0.5f;
    n->defaults().latency = 0;
    std::string out;
    RewardedAd ad(w, "u");
    ad.OnAdLoaded = [&] { out += "L"; };
    ad.OnAdFailedToLoad = [&](const AdError&) { out += "F"; };
    for (int i = 0; i < 24; ++i) {
      ad.LoadAd();
      w.Tick(0.1f);
    }
    return out;
  };
  std::string a = run(7);
  EXPECT_EQ(a, run(7));
  // Finding both letters shows that the rate of one half is really applied; a network that always
  // gave the same answer would pass the repeat check as well.
  EXPECT_NE(a.find('L'), std::string::npos);
  EXPECT_NE(a.find('F'), std::string::npos);
}

TEST_F(AdsTest, DroppedAdvertsAndSupersededLoadsDeliverNothing) {
  auto ad = std::make_unique<RewardedAd>(world, "u");
  rec.Attach(*ad);
  rec.Load(*ad);
  ad.reset();  // the game replaces its advert before the answer comes
  Seconds(2);
  EXPECT_TRUE(rec.got.empty());

  // Reloading replaces the answer in flight; a handler may drop its own advert and make a new one.
  auto ad2 = std::make_unique<RewardedAd>(world, "u");
  net->Configure("u", {.latency = 1});
  rec.Attach(*ad2);
  rec.Load(*ad2);
  Seconds(0.5f);
  // The first load would answer at 1.0 s and this one at 1.5 s. Silence at 1.1 s shows that the
  // first was dropped, and a single "loaded" by 1.6 s that the second was kept.
  rec.Load(*ad2);
  // The assignment destroys the advert that owns this handler, so the note is taken first and
  // nothing captured is used afterwards. The new advert has no handlers and adds nothing to the
  // record.
  ad2->OnAdLoaded = [&] {
    rec.Note("loaded");
    ad2 = std::make_unique<RewardedAd>(world, "u");
  };
  Seconds(0.6f);
  EXPECT_TRUE(rec.got.empty());
  Seconds(0.5f);
  EXPECT_EQ(rec.got, std::vector<std::string>{"loaded"});
}

TEST_F(AdsTest, InitializeCompletesInALaterFrame) {
  bool done = false;
  // The flag turns true only if the callback arrives with at least one adapter listed, so an empty
  // status fails the test too.
  MobileAds::Initialize(world, [&](const InitializationStatus& s) { done = !s.adapters.empty(); });
  EXPECT_FALSE(done);
  world.Tick(0.1f);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace hc
