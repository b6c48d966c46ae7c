#pragma once
// The values that travel between the game and the advertising network.
#include <map>
#include <string>
#include <vector>

namespace hc {

enum class AdFormat { Rewarded, Interstitial };

// What the game asks for; the game always sends the default request.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

struct AdError {
  int code = 0;  // 0 internal, 1 invalid request, 2 network, 3 no fill
  std::string message;
};

struct Reward {
  std::string type;
  double amount = 0;
};

struct InitializationStatus {
  std::map<std::string, bool> adapters;  // adapter name -> ready
};

// What the client draws while an advert has the screen.
struct AdvertScreen {
  bool showing = false;
  std::string unitId;
  AdFormat format = AdFormat::Interstitial;
  float length = 0;    // seconds of real time
  float timeLeft = 0;
  bool closeButton = false;  // the close button may be pressed now (early for a rewarded advert: no reward)
};

}  // namespace hc
