#pragma once
// A local stand-in for the advertising network: every ad unit fills with a set probability after a set
// load time, and a shown advert holds the screen for its length of real time (so it plays on while the game
// is paused). Tests script it: forced outcomes per unit, latencies, and a seeded draw from the world's Random.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"

namespace hc {

class Random;

struct AdUnitConfig {
  float fillRate = 1.0f;   // chance that a load fills; 1 and 0 need no draw
  float latency = 1.5f;    // seconds of real time from LoadAd to the answer
  float showLength = -1;   // seconds an advert lasts; negative = 5 for rewarded, 3 for interstitial
  float closeAfter = 0;    // seconds before the close button is offered
  std::string rewardType = "coins";
  double rewardAmount = 1;
};

class SimulatedAdNetwork : public AdNetwork {
 public:
  SimulatedAdNetwork(AdService& service, Random& random);

  // Settings per unit; units without their own use the defaults.
  void Configure(const std::string& unitId, const AdUnitConfig& c) { units_[unitId] = c; }
  AdUnitConfig& defaults() { return defaults_; }
  const AdUnitConfig& ConfigOf(const std::string& unitId) const;
  // The next loads of a unit answer this way, in order, whatever its fill rate.
  void ForceFill(const std::string& unitId, int times = 1);
  void ForceFail(const std::string& unitId, AdError error = {3, "No fill."}, int times = 1);

  // What was asked of the network lately, oldest first, for tests and the debug overlay: at least the last
  // kRequestsKept, never twice as many, so a long session does not keep every load it ever asked for.
  static constexpr size_t kRequestsKept = 256;
  struct Request {
    std::string unitId;
    AdFormat format;
    double realTime;
  };
  const std::vector<Request>& requests() const { return requests_; }
  int shows() const { return shows_; }

  void Initialize(std::function<void(const InitializationStatus&)> done) override;
  void Load(const std::shared_ptr<AdSlot>& slot, const AdRequest& request) override;
  bool Show(const std::shared_ptr<AdSlot>& slot) override;
  bool Close() override;
  AdvertScreen screen() const override;
  void Update(double realTime) override;
  const char* name() const override { return "simulated"; }

 private:
  struct Pending {
    std::weak_ptr<AdSlot> slot;
    uint64_t serial;
    double due;
    bool fill;
    AdError error;
  };
  struct Forced {
    bool fill;
    AdError error;
  };
  struct Showing {
    std::shared_ptr<AdSlot> slot;
    double start;
    float length;
    float closeAfter;
    Reward reward;
  };
  float ShowLength(const AdUnitConfig& c, AdFormat f) const;
  void End(bool watched);

  AdService& service_;
  Random& random_;
  AdUnitConfig defaults_;
  std::map<std::string, AdUnitConfig> units_;
  std::map<std::string, std::deque<Forced>> forced_;
  std::vector<Pending> pending_;
  std::vector<Request> requests_;
  std::unique_ptr<Showing> showing_;
  double now_ = 0;
  int shows_ = 0;
};

}  // namespace hc
