#pragma once
// Rewarded and interstitial adverts, shaped like the mobile advertising SDK the game was written against:
// create one for an ad unit, subscribe to its notifications, LoadAd, check IsLoaded, Show. Notifications
// arrive during a later frame on the main thread. Dropping the object drops its pending notifications.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_types.h"

namespace hc {

class World;

class MobileAds {
 public:
  // Starts the network once; `done` comes during a later frame.
  static void Initialize(std::function<void(const InitializationStatus&)> done);
  static void Initialize(World& world, std::function<void(const InitializationStatus&)> done);
};

class FullScreenAd {
 public:
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  std::function<void()> OnAdLoaded;
  std::function<void(const AdError&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;

  void LoadAd(const AdRequest& request = {});
  bool IsLoaded() const;
  void Show();
  const std::string& adUnitId() const { return slot_->unitId; }

  // For the service: runs the handler of one notification.
  virtual void Receive(const AdNotice& n);

 protected:
  FullScreenAd(World* world, std::string adUnitId, AdFormat format);
  std::shared_ptr<AdSlot> slot_;
  AdService* service_ = nullptr;
};

class RewardedAd : public FullScreenAd {
 public:
  explicit RewardedAd(std::string adUnitId);  // in the current world
  RewardedAd(World& world, std::string adUnitId);
  std::function<void(const Reward&)> OnUserEarnedReward;
  void Receive(const AdNotice& n) override;
};

class InterstitialAd : public FullScreenAd {
 public:
  explicit InterstitialAd(std::string adUnitId);
  InterstitialAd(World& world, std::string adUnitId);
};

}  // namespace hc
