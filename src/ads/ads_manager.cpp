/*
 * Runs two parallel advert cycles, one for rewarded videos and one for interstitials, each made of
 * a preload, a failure path and a close path that leads back to the preload. The current unit
 * string of a cycle doubles as its state: empty asks for the high tier, non-empty for the middle
 * one, and a non-empty preload argument for the normal one. Awake starts both cycles; after that,
 * ad callbacks and timed sequences drive them, while the show calls present what is already loaded
 * and start no load themselves. Both cycles share msg, so a report carries the summary of the
 * latest request of either kind.
 */
#include "ads/ads_manager.h"

#include "core/manager_vars.h"
#include "platform/ads/analytics.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(AdsManager);

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end of its year and shifts no later
  // month. January and February belong to the year before: 1970-01-01 becomes year 1969, era 4,
  // year of era 369, day of year 306, which gives 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Integer division truncates toward zero; taking off 399 first makes negative years round down,
  // so year -1 lands in era -1 and yoe stays within 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The time of day becomes a fraction of a day, so noon adds 0.5 and two results can be subtracted
// directly.
double DaysOf(const LocalDateTime& t) {
  return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) +
         (t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0;
}

// The alternate that follows the one in use.
void Rotate(std::string& inUse, const std::string& alt1, const std::string& alt2) {
  // A unit that is neither alternate moves to alt1, and from then on the two alternates take
  // turns; the starting unit does not come back by itself.
  inUse = inUse == alt1 ? alt2 : alt1;
}

}  // namespace

void AdsManager::Awake() {
  SceneSingleton<AdsManager>::Awake();
  if (Registered() != this) return;  // a second manager removes itself
  // In this mode all tiers and alternates of a kind get the same id, so rotating after a showing
  // stays on the test unit.
  if (ManagerVars::GetManagerVars().gameDefaultConfig.isTasking) {
    for (std::string* s : {&videoIDHight, &videoIDHight1, &videoIDHight2, &videoIDMiddle, &videoIDMiddle1,
                           &videoIDMiddle2, &videoIdLow, &videoIdLow1, &videoIdLow2})
      *s = kTestRewardedUnit;
    for (std::string* s : {&interstitialIDHight, &interstitialIDHight1, &interstitialIDHight2, &interstitialIDMiddle,
                           &interstitialIDMiddle1, &interstitialIDMiddle2, &interstitialIDLow, &interstitialIDLow1,
                           &interstitialIDLow2})
      *s = kTestInterstitialUnit;
    interstitialVideo = kTestRewardedInterstitialUnit;
  }
  MobileAds::Initialize(world(), [](const InitializationStatus&) {});
  PreloadVideoAds("");
  PreloadScreenAds("");
  StartAnalytics();
}

void AdsManager::StartAnalytics() {
  if (analyticsAppKey.empty()) return;
  Analytics& a = world().Service<Analytics>();
  a.Initialize(analyticsAppKey, kChannel);
  a.PageBegin("主页面");
  a.PageEnd("主页面");
}

void AdsManager::SendAnalyticsEvent(const std::string& eventId, int value,
                                    const std::map<std::string, std::string>& params) {
  world().Service<Analytics>().Event(eventId, value, params);
}

void AdsManager::Event(const char* eventId, const std::string& param, const std::string& value) {
  SendAnalyticsEvent(eventId, 1, {{param, value}});
}

// The comparison is strict: exactly three days after the build still counts as grace, and so does
// a clock set before the build.
bool AdsManager::CanPlayADS() { return DaysOf(world().clock().Now()) - DaysOf(buildTime) > 3.0; }

// --- rewarded videos -------------------------------------------------------------------------------------

void AdsManager::PreloadVideoAds(const std::string& videoID) {
  // The argument only selects the normal tier by being non-empty; the id requested is read from
  // the tier's own field.
  const bool normal = !videoID.empty();
  const char* label;
  std::string unit;
  if (normal) {
    unit = videoIdLow;
    label = "本次请求普通视频";
  } else if (adUnitId.empty()) {
    unit = videoIDHight;
    label = "本次请求高价视频";
  } else {
    unit = videoIDMiddle;
    label = "本次请求中价视频";
  }
  Event("视频统计", label, "0" + msg);
  // Recorded before loading because the failure and close handlers compare it with the tier ids to
  // learn which tier this was.
  adUnitId = unit;
  rewardedAd = std::make_unique<RewardedAd>(world(), unit);
  rewardedAd->OnAdLoaded = [this] { Event("视频统计", "视频激励广告被加载", "0" + msg); };
  rewardedAd->OnAdOpening = [this] {
    // Cleared at each opening, so a reward from an earlier showing cannot make this one count as
    // watched.
    rewardEarned = false;
    Event("视频统计", "视频激励广告被打开", "0" + msg);
  };
  rewardedAd->OnUserEarnedReward = [this](const Reward&) {
    rewardEarned = true;
    if (videoCallBack) videoCallBack();
    Event("视频统计", "激励视频被观看完毕", "1" + msg);
  };
  rewardedAd->OnAdClosed = [this] { OnVideoClosed(); };
  // The normal tier is the last resort; its failure waits and starts over instead of giving up for the run.
  rewardedAd->OnAdFailedToLoad = [this, normal](const AdError&) { OnVideoFailed(normal); };
  // Loading comes last, once the new ad object has its handlers, so no result can arrive unheard.
  LoadAds();
}

void AdsManager::LoadAds() {
  if (rewardedAd) rewardedAd->LoadAd(AdRequest{});
}

// Steps down one tier per failure: high, then middle, then normal, and after normal a wait before
// high is tried again.
void AdsManager::OnVideoFailed(bool normalTier) {
  if (normalTier) {
    log::Info("激励视频: every price tier failed to load; trying again in {} s", kRetrySeconds);
    StartSequence(RetryLater(true));
    return;
  }
  if (adUnitId == videoIDMiddle) {
    Event("视频统计", "中价视频请求失败", "0" + msg);
    PreloadVideoAds(videoIdLow);
  } else {
    Event("视频统计", "高价视频请求失败", "0" + msg);
    // A non-empty unit makes the empty-argument preload below choose the middle tier; left empty,
    // it would ask for the high tier again.
    adUnitId = videoIDMiddle;
    PreloadVideoAds("");
  }
}

void AdsManager::OnVideoClosed() {
  if (videoIndex == 5) videoIndex = -1;
  // Rotation has to come before adUnitId is cleared, since the comparison finds the tier just
  // shown. The other tiers keep their units.
  if (adUnitId == videoIdLow) Rotate(videoIdLow, videoIdLow1, videoIdLow2);
  else if (adUnitId == videoIDMiddle) Rotate(videoIDMiddle, videoIDMiddle1, videoIDMiddle2);
  else if (adUnitId == videoIDHight) Rotate(videoIDHight, videoIDHight1, videoIDHight2);
  const bool watched = rewardEarned;
  rewardEarned = false;
  // Empty again, so the next preload starts from the high tier whichever tier was just shown.
  adUnitId = "";
  PreloadVideoAds("");
  // Only a showing that paid nothing counts as not watched to the end.
  if (!watched) Event("视频统计", "激励视频未被观看完毕", "0" + msg);
}

void AdsManager::ADSVideoShow(int index, std::function<void()> callback, std::string summary) {
  if (!CanPlayADS()) {
    // During the grace period the caller gets its reward without a video, and nothing is reported.
    if (callback) callback();
    return;
  }
  if (!rewardedAd) return;
  if (ManagerVars::GetManagerVars().gameDefaultConfig.isTasking) summary = "测试" + summary;
  msg = summary;
  // The cooldown limits only the reporting; a request that comes during it can still show a video.
  if (canLoadEvent) {
    Event("视频统计", "视频事件触发", "摘要：" + msg);
    Event("视频广告事件统计", "视频事件触发", "摘要：" + msg);
    StartSequence(VideoEventCooldown());
    log::Info("统计视频广告{}", world().time().time);
  } else {
    log::Info("未统计视频广告");
  }
  // Kept until the reward handler runs it, and replaced by the next request that gets this far.
  videoCallBack = std::move(callback);
  if (!rewardedAd->IsLoaded()) {
    log::Info("激励视频加载失败");
    return;
  }
  rewardedAd->Show();
  videoIndex = index;
}

// --- interstitials ---------------------------------------------------------------------------------------

void AdsManager::PreloadScreenAds(const std::string& interstitialID) {
  const bool normal = !interstitialID.empty();
  const char* label;
  std::string unit;
  if (normal) {
    unit = interstitialIDLow;
    label = "本次请求普通插屏";
  } else if (adUnitInterId.empty()) {
    unit = interstitialIDHight;
    label = "本次请求高价插屏";
  } else {
    unit = interstitialIDMiddle;
    label = "本次请求中价插屏";
  }
  Event("插屏统计", label, "0" + msg);
  adUnitInterId = unit;
  interstitial = std::make_unique<InterstitialAd>(world(), unit);
  interstitial->OnAdLoaded = [this] { Event("插屏统计", "插屏加载", "摘要：插屏广告被成功加载"); };
  interstitial->OnAdOpening = [this] { Event("插屏统计", "插屏展示", "摘要：插屏广告被成功显示"); };
  interstitial->OnAdClosed = [this] { OnInterstitialClosed(); };
  interstitial->OnAdFailedToLoad = [this, normal](const AdError&) { OnInterstitialFailed(normal); };
  LoadInt();
}

void AdsManager::LoadInt() {
  if (interstitial) interstitial->LoadAd(AdRequest{});
}

// The same descent as for videos, tracked in adUnitInterId, so the two kinds can stand at
// different tiers.
void AdsManager::OnInterstitialFailed(bool normalTier) {
  if (normalTier) {
    log::Info("插屏: every price tier failed to load; trying again in {} s", kRetrySeconds);
    StartSequence(RetryLater(false));
    return;
  }
  if (adUnitInterId == interstitialIDMiddle) {
    Event("插屏统计", "中价插屏请求失败", "0" + msg);
    PreloadScreenAds(interstitialIDLow);
  } else {
    Event("插屏统计", "高价插屏请求失败", "0" + msg);
    adUnitInterId = interstitialIDMiddle;
    PreloadScreenAds("");
  }
}

void AdsManager::OnInterstitialClosed() {
  if (adUnitInterId == interstitialIDLow) Rotate(interstitialIDLow, interstitialIDLow1, interstitialIDLow2);
  else if (adUnitInterId == interstitialIDMiddle)
    Rotate(interstitialIDMiddle, interstitialIDMiddle1, interstitialIDMiddle2);
  else if (adUnitInterId == interstitialIDHight) Rotate(interstitialIDHight, interstitialIDHight1, interstitialIDHight2);
  adUnitInterId = "";
  PreloadScreenAds("");
  Event("插屏统计", "观看完插屏", "摘要：插屏广告被成功关闭");
}

void AdsManager::ADSInterstitialShow(std::string summary) {
  if (!CanPlayADS() || !interstitial || !canShowInterstitial) return;
  // The pause begins with the request, before the loaded check, so a request that finds no advert
  // ready uses it up too.
  StartSequence(InterstitialCooldown());
  msg = std::move(summary);
  Event("插屏统计", "插屏事件触发", "摘要：" + msg);
  if (interstitial->IsLoaded()) interstitial->Show();
}

// --- pauses ----------------------------------------------------------------------------------------------

Sequence AdsManager::VideoEventCooldown() {
  // Ten steps of 0.1 s close request reporting for about one second; yTime is then refilled for
  // the next run.
  canLoadEvent = false;
  while (yTime > 0) {
    yTime -= 1;
    co_await WaitSeconds(0.1f);
  }
  yTime = 10;
  canLoadEvent = true;
}

Sequence AdsManager::InterstitialCooldown() {
  canShowInterstitial = false;
  // xTime is both the configured length and the running counter, so its starting value is kept
  // here and put back at the end. The default 300 gives 300 x 0.1 = about 30 seconds; a value set
  // during the pause is overwritten, and zero or less skips the wait.
  const int full = xTime;
  while (xTime > 0) {
    xTime -= 1;
    co_await WaitSeconds(0.1f);
  }
  xTime = full;
  canShowInterstitial = true;
}

Sequence AdsManager::RetryLater(bool video) {
  co_await WaitRealSeconds(kRetrySeconds);
  if (video) {
    // The unit still names the normal tier that failed; without clearing it, the preload would
    // begin at the middle tier instead of the high one.
    adUnitId = "";
    PreloadVideoAds("");
  } else {
    adUnitInterId = "";
    PreloadScreenAds("");
  }
}

}  // namespace hc
