/*
 * Gives the game advert objects that pass loading and showing on to a world's advertising service
 * and turn the notices sent back into calls of their handlers. An advert's state lives in a shared
 * slot that the network reads and updates, and the slot points back to the advert as its owner. A
 * notice enters through Receive, where the rewarded kind deals with the earned reward itself and
 * passes the rest to the base.
 */
#include "platform/ads/full_screen_ad.h"

#include "platform/log.h"
#include "platform/world.h"

namespace hc {

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> done) {
  World* w = World::Current();
  if (!w) {
    log::Error("MobileAds.Initialize: no running world");
    return;
  }
  Initialize(*w, std::move(done));
}

void MobileAds::Initialize(World& world, std::function<void(const InitializationStatus&)> done) {
  world.Service<AdService>().network().Initialize(std::move(done));
}

// A null world leaves service_ null, and LoadAd and Show then do nothing; IsLoaded reads the slot
// alone and still works.
FullScreenAd::FullScreenAd(World* world, std::string adUnitId, AdFormat format) : slot_(std::make_shared<AdSlot>()) {
  slot_->unitId = std::move(adUnitId);
  slot_->format = format;
  slot_->owner = this;
  if (world) service_ = &world->Service<AdService>();
  else log::Error("advert {}: no running world; it will never load", slot_->unitId);
}

FullScreenAd::~FullScreenAd() {
  // The slot is shared and can outlive the advert, so the raw back pointer is cleared here.
  slot_->owner = nullptr;
  slot_->loadSerial++;  // an answer still in flight is thrown away
}

void FullScreenAd::LoadAd(const AdRequest& request) {
  if (service_) service_->network().Load(slot_, request);
}

bool FullScreenAd::IsLoaded() const { return slot_->loaded; }

void FullScreenAd::Show() {
  if (service_) service_->network().Show(slot_);
}

void FullScreenAd::Receive(const AdNotice& n) {
  // Copies: a handler may drop this advert (the game makes a new one when one closes).
  switch (n.kind) {
    case AdNoticeKind::Loaded: if (auto f = OnAdLoaded) f(); break;
    case AdNoticeKind::FailedToLoad: if (auto f = OnAdFailedToLoad) f(n.error); break;
    case AdNoticeKind::Opening: if (auto f = OnAdOpening) f(); break;
    case AdNoticeKind::Closed: if (auto f = OnAdClosed) f(); break;
    case AdNoticeKind::EarnedReward: break;
  }
}

RewardedAd::RewardedAd(std::string adUnitId) : FullScreenAd(World::Current(), std::move(adUnitId), AdFormat::Rewarded) {}
RewardedAd::RewardedAd(World& world, std::string adUnitId) : FullScreenAd(&world, std::move(adUnitId), AdFormat::Rewarded) {}

void RewardedAd::Receive(const AdNotice& n) {
  // Handled before the base switch, which ignores this kind.
  if (n.kind == AdNoticeKind::EarnedReward) {
    if (auto f = OnUserEarnedReward) f(n.reward);
    return;
  }
  FullScreenAd::Receive(n);
}

InterstitialAd::InterstitialAd(std::string adUnitId)
    : FullScreenAd(World::Current(), std::move(adUnitId), AdFormat::Interstitial) {}
InterstitialAd::InterstitialAd(World& world, std::string adUnitId)
    : FullScreenAd(&world, std::move(adUnitId), AdFormat::Interstitial) {}

}  // namespace hc
