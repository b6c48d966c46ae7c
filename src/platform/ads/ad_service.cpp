/*
 * The service owns the network and a queue of callbacks. Each AfterUpdate first gives the network
 * the real time, then runs what has been queued, including anything the network posted during that
 * update.
 */
#include "platform/ads/ad_network.h"

#include <exception>

#include "platform/ads/full_screen_ad.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/guarded.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {

AdService::AdService(World& world)
    : world_(world), network_(std::make_unique<SimulatedAdNetwork>(*this, world.random())) {
  // The network gets the time at once instead of waiting for the first AfterUpdate.
  network_->Update(realTime());
}
AdService::~AdService() = default;

SimulatedAdNetwork* AdService::simulated() { return dynamic_cast<SimulatedAdNetwork*>(network_.get()); }

void AdService::SetNetwork(std::unique_ptr<AdNetwork> n) {
  // Null brings the simulation back, so network() has an object to refer to.
  if (!n) n = std::make_unique<SimulatedAdNetwork>(*this, world_.random());
  network_ = std::move(n);
  network_->Update(realTime());
}

double AdService::realTime() const { return world_.time().unscaledTime; }

void AdService::Post(std::function<void()> fn) { queue_.push_back(std::move(fn)); }

void AdService::Post(const std::shared_ptr<AdSlot>& slot, AdNotice notice) {
  // The queue must not keep a slot alive: a notice whose slot is gone or has no owner is dropped.
  std::weak_ptr<AdSlot> weak = slot;
  queue_.push_back([weak, notice = std::move(notice)] {
    auto s = weak.lock();
    if (s && s->owner) s->owner->Receive(notice);
  });
}

void AdService::AfterUpdate() {
  network_->Update(realTime());
  // Notifications posted by handlers wait for the next frame.
  std::vector<std::function<void()>> now;
  // Handlers may call Post while the loop runs; the swap keeps that from reallocating the vector
  // being walked.
  now.swap(queue_);
  for (auto& fn : now) GuardedFor(ObjectRef(), "advert notification handler", fn);
}

}  // namespace hc
