#pragma once
// Watches a run frame by frame and keeps its report: kills by the kind of enemy, deaths (the game-over
// panel coming up), coins earned, level-ups, the highest crime level, missions completed (the mission
// panel coming up), games started, adverts shown, scenes passed, and every warning or error logged.
#include <memory>
#include <string>
#include <vector>

#include "autoplay/run_report.h"
#include "platform/handle.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc::autoplay {

class PlayWatch {
 public:
  PlayWatch();
  // Call once a frame, after the frame ran.
  void Observe(World& world);
  RunReport& report() { return report_; }
  const RunReport& report() const { return report_; }

 private:
  void TakeLogLines();
  RunReport report_;
  std::unique_ptr<LogCapture> capture_;
  std::string scene_;
  double nextSample_ = 0;
  bool missionShown_ = false;
  int killsTaken_ = 0;
  bool inGame_ = false;
  ObjectRef hudSeen_;  // the HUD of the game being watched: a scene loaded again brings a new one
  int lastCoin_ = 0;
  int lastLevel_ = 0;
  bool coinKnown_ = false;
};

}  // namespace hc::autoplay
