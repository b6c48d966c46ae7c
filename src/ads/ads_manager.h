#pragma once
// The one service through which the game shows adverts and reports to analytics. It keeps one rewarded
// video and one interstitial loading in the background, choosing ad units by price tier (high, then middle,
// then normal on failure), rotates between alternate units after each showing, limits how often
// interstitials and request events may come, and shows nothing for a grace period after the build date.
// Every step is reported as an analytics event with its Chinese name and one parameter.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/scene_singleton.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/clock.h"

namespace hc {

class AdsManager : public SceneSingleton<AdsManager> {
 public:
  std::string videoIDHight, videoIDHight1, videoIDHight2;
  std::string videoIDMiddle, videoIDMiddle1, videoIDMiddle2;
  std::string videoIdLow, videoIdLow1, videoIdLow2;
  std::string interstitialIDHight, interstitialIDHight1, interstitialIDHight2;
  std::string interstitialIDMiddle, interstitialIDMiddle1, interstitialIDMiddle2;
  std::string interstitialIDLow, interstitialIDLow1, interstitialIDLow2;
  std::string interstitialVideo, interstitialVideo1, interstitialVideo2;
  std::string analyticsAppKey;
  int xTime = 300;  // the interstitial pause, tenths of a second
  std::string msg;  // summary of the last request
  HC_FIELDS_BASE(AdsManager, SceneSingleton<AdsManager>, videoIDHight, videoIDHight1, videoIDHight2, videoIDMiddle,
                 videoIDMiddle1, videoIDMiddle2, videoIdLow, videoIdLow1, videoIdLow2, interstitialIDHight,
                 interstitialIDHight1, interstitialIDHight2, interstitialIDMiddle, interstitialIDMiddle1,
                 interstitialIDMiddle2, interstitialIDLow, interstitialIDLow1, interstitialIDLow2, interstitialVideo,
                 interstitialVideo1, interstitialVideo2, analyticsAppKey, xTime, msg)

  static constexpr const char* kTestRewardedUnit = "test/rewarded-video";
  static constexpr const char* kTestInterstitialUnit = "test/interstitial";
  static constexpr const char* kTestRewardedInterstitialUnit = "test/rewarded-interstitial";
  static constexpr const char* kChannel = "GooglePlay";
  static constexpr LocalDateTime kBuildTime{2024, 7, 9, 0, 0, 0};
  // After every tier of a kind failed, the kind starts again from the high tier this much later.
  static constexpr float kRetrySeconds = 30;

  // Base step, then start the network, the first loads and analytics.
  void Awake() override;

  // `videoCallBack` runs once the player has earned the reward, or at once during the grace period.
  void ADSVideoShow(int videoIndex, std::function<void()> videoCallBack, std::string summary);
  void ADSInterstitialShow(std::string summary);
  bool CanPlayADS();
  void PreloadVideoAds(const std::string& videoID);
  void PreloadScreenAds(const std::string& interstitialID);
  void LoadAds();
  void LoadInt();
  void StartAnalytics();
  void SendAnalyticsEvent(const std::string& eventId, int value, const std::map<std::string, std::string>& params);

  // For tests and the debug overlay.
  const std::string& rewardedUnit() const { return adUnitId; }
  const std::string& interstitialUnit() const { return adUnitInterId; }
  bool rewardedReady() const { return rewardedAd && rewardedAd->IsLoaded(); }
  bool interstitialReady() const { return interstitial && interstitial->IsLoaded(); }

 private:
  void Event(const char* eventId, const std::string& param, const std::string& value);
  void OnVideoFailed(bool normalTier);
  void OnVideoClosed();
  void OnInterstitialFailed(bool normalTier);
  void OnInterstitialClosed();
  Sequence VideoEventCooldown();
  Sequence InterstitialCooldown();
  Sequence RetryLater(bool video);

  int videoIndex = 0;
  std::function<void()> videoCallBack;
  std::unique_ptr<RewardedAd> rewardedAd;
  std::string adUnitId;
  std::unique_ptr<InterstitialAd> interstitial;
  std::string adUnitInterId;
  bool canLoadEvent = true;
  int yTime = 10;
  bool canShowInterstitial = true;
  LocalDateTime buildTime = kBuildTime;
  bool rewardEarned = false;  // the showing now on screen paid its reward
};

}  // namespace hc
