/*
 * Answers advert loads and runs shown adverts on a clock that moves when Update is called. Load
 * decides the outcome at once but queues it with a due time; Update later marks the slot and posts
 * the result through the service. Show claims the single screen until End releases it, reached
 * from Close or from Update once the length has run. Game handlers are not called from here, since
 * notices go through the service's Post.
 */
#include "platform/ads/simulated_ad_network.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/random.h"

namespace hc {

SimulatedAdNetwork::SimulatedAdNetwork(AdService& service, Random& random) : service_(service), random_(random) {}

const AdUnitConfig& SimulatedAdNetwork::ConfigOf(const std::string& unitId) const {
  auto it = units_.find(unitId);
  return it == units_.end() ? defaults_ : it->second;
}

void SimulatedAdNetwork::ForceFill(const std::string& unitId, int times) {
  for (int i = 0; i < times; ++i) forced_[unitId].push_back({true, {}});
}

void SimulatedAdNetwork::ForceFail(const std::string& unitId, AdError error, int times) {
  for (int i = 0; i < times; ++i) forced_[unitId].push_back({false, error});
}

float SimulatedAdNetwork::ShowLength(const AdUnitConfig& c, AdFormat f) const {
  if (c.showLength >= 0) return c.showLength;
  return f == AdFormat::Rewarded ? 5.0f : 3.0f;
}

void SimulatedAdNetwork::Initialize(std::function<void(const InitializationStatus&)> done) {
  if (!done) return;
  service_.Post([done = std::move(done)] { done(InitializationStatus{{{"SimulatedAdNetwork", true}}}); });
}

void SimulatedAdNetwork::Load(const std::shared_ptr<AdSlot>& slot, const AdRequest&) {
  const AdUnitConfig& c = ConfigOf(slot->unitId);
  // Trims in bulk: at 512 entries the newest 256 stay and this request makes 257.
  if (requests_.size() >= 2 * kRequestsKept) requests_.erase(requests_.begin(), requests_.end() - kRequestsKept);
  requests_.push_back({slot->unitId, slot->format, now_});
  slot->loaded = false;
  // Raising the serial makes answers still in flight for this slot stale. With now_ at 10 and a
  // latency of 1.5, the answer falls due at 11.5.
  Pending p{slot, ++slot->loadSerial, now_ + std::max(0.0f, c.latency), true, {}};
  // Tested before the forced outcomes, so an empty id does not use one up.
  if (slot->unitId.empty()) {
    p.fill = false;
    p.error = {1, "Invalid request: the ad unit id is empty."};
  } else if (auto it = forced_.find(slot->unitId); it != forced_.end() && !it->second.empty()) {
    p.fill = it->second.front().fill;
    p.error = it->second.front().error;
    it->second.pop_front();
  } else if (c.fillRate >= 1) {
    p.fill = true;
  } else if (c.fillRate <= 0) {
    p.fill = false;
  } else {
    // Drawn just for rates strictly between 0 and 1, so certain outcomes leave the random sequence
    // untouched.
    p.fill = random_.Value() < c.fillRate;
  }
  // A forced failure without a message also has its code replaced by 3 here.
  if (!p.fill && p.error.message.empty()) p.error = {3, "No fill."};
  pending_.push_back(std::move(p));
}

bool SimulatedAdNetwork::Show(const std::shared_ptr<AdSlot>& slot) {
  if (showing_) {
    log::Warning("advert {}: another advert has the screen", slot->unitId);
    return false;
  }
  if (!slot->loaded) {
    log::Warning("advert {}: Show before it was loaded", slot->unitId);
    return false;
  }
  const AdUnitConfig& c = ConfigOf(slot->unitId);
  slot->loaded = false;  // an advert shows once
  showing_ = std::make_unique<Showing>(Showing{slot, now_, ShowLength(c, slot->format), c.closeAfter,
                                               Reward{c.rewardType, c.rewardAmount}});
  ++shows_;
  service_.Post(slot, {AdNoticeKind::Opening, {}, {}});
  return true;
}

void SimulatedAdNetwork::End(bool watched) {
  // Emptying showing_ first frees the screen; the local keeps the slot alive for the posts below,
  // where the reward goes ahead of Closed.
  std::unique_ptr<Showing> s = std::move(showing_);
  if (watched && s->slot->format == AdFormat::Rewarded) service_.Post(s->slot, {AdNoticeKind::EarnedReward, {}, s->reward});
  service_.Post(s->slot, {AdNoticeKind::Closed, {}, {}});
}

bool SimulatedAdNetwork::Close() {
  if (!showing_ || now_ < showing_->start + showing_->closeAfter) return false;
  // A 5 s rewarded advert closed after 2 s posts Closed without a reward.
  End(now_ >= showing_->start + showing_->length);
  return true;
}

AdvertScreen SimulatedAdNetwork::screen() const {
  AdvertScreen s;
  if (!showing_) return s;
  s.showing = true;
  s.unitId = showing_->slot->unitId;
  s.format = showing_->slot->format;
  s.length = showing_->length;
  s.timeLeft = static_cast<float>(std::max(0.0, showing_->start + showing_->length - now_));
  s.closeButton = now_ >= showing_->start + showing_->closeAfter;
  return s;
}

void SimulatedAdNetwork::Update(double realTime) {
  now_ = realTime;
  // Answers in the order they fall due (ties in request order).
  std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
  size_t n = 0;
  while (n < pending_.size() && pending_[n].due <= now_ + 1e-9) ++n;
  std::vector<Pending> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.begin() + n));
  pending_.erase(pending_.begin(), pending_.begin() + n);
  for (Pending& p : due) {
    auto slot = p.slot.lock();
    // The weak pointer lets a dropped advert's slot die while its load is pending.
    if (!slot || slot->loadSerial != p.serial) continue;  // dropped, or superseded by a newer LoadAd
    slot->loaded = p.fill;
    if (p.fill) service_.Post(slot, {AdNoticeKind::Loaded, {}, {}});
    else service_.Post(slot, {AdNoticeKind::FailedToLoad, p.error, {}});
  }
  // The small tolerance absorbs rounding in summed times, so an advert does not last an extra
  // frame.
  if (showing_ && now_ + 1e-9 >= showing_->start + showing_->length) End(true);
}

}  // namespace hc
