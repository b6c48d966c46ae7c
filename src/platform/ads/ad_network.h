#pragma once
// The advertising network behind the game's advert objects, and the world service that owns it. The network
// never calls the game directly: it posts notifications, and the service hands them over during the frame
// (AfterUpdate), on the main thread, never inside the LoadAd or Show call that caused them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/world_system.h"

namespace hc {

class World;
class FullScreenAd;
class SimulatedAdNetwork;

// The network's view of one advert object. The object detaches itself when it is dropped, after which its
// pending notifications are thrown away.
struct AdSlot {
  std::string unitId;
  AdFormat format = AdFormat::Interstitial;
  bool loaded = false;
  uint64_t loadSerial = 0;  // a newer LoadAd supersedes an older one still in flight
  FullScreenAd* owner = nullptr;
};

enum class AdNoticeKind { Loaded, FailedToLoad, Opening, EarnedReward, Closed };

struct AdNotice {
  AdNoticeKind kind;
  AdError error;
  Reward reward;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void Initialize(std::function<void(const InitializationStatus&)> done) = 0;
  virtual void Load(const std::shared_ptr<AdSlot>& slot, const AdRequest& request) = 0;
  // False (and nothing happens) when the advert is not loaded or another one has the screen.
  virtual bool Show(const std::shared_ptr<AdSlot>& slot) = 0;
  // The close button. False if nothing shows or the button is not offered yet.
  virtual bool Close() = 0;
  virtual AdvertScreen screen() const = 0;
  // Once per frame with the real time, before the notifications are handed over.
  virtual void Update(double realTime) = 0;
  virtual const char* name() const = 0;
};

class AdService : public WorldSystem {
 public:
  explicit AdService(World& world);
  ~AdService() override;

  AdNetwork& network() { return *network_; }
  // The simulation when it is the network in use (tests script it), else null.
  SimulatedAdNetwork* simulated();
  void SetNetwork(std::unique_ptr<AdNetwork> n);

  // Hands `notice` to the slot's owner during the next delivery.
  void Post(const std::shared_ptr<AdSlot>& slot, AdNotice notice);
  void Post(std::function<void()> fn);
  double realTime() const;
  World& world() { return world_; }

  void AfterUpdate() override;
  int Order() const override { return -100; }

 private:
  World& world_;
  std::unique_ptr<AdNetwork> network_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace hc
