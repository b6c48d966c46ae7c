#pragma once
// A whole headless run of the game played by the bot (or by a recorded tape of its fingers): from the
// splash through the menu into the chosen mode, for the settings' game time, at fixed frames. Keeps the
// report and the trace hash as it goes.
//
//   AutoplaySession run(world, settings);          // the bot plays; pass a tape to record its fingers
//   if (!run.Start()) return;                       // the first scene of the game
//   while (!run.done()) run.Frame();
//   RunReport report = run.Finish();
#include <cstdint>
#include <memory>
#include <optional>

#include "autoplay/autoplay_bot.h"
#include "autoplay/input_tape.h"
#include "autoplay/play_watch.h"
#include "autoplay/run_report.h"
#include "autoplay/trace_hash.h"
#include "platform/world.h"

namespace hc::autoplay {

// The configuration as authored, with the hero kind of the settings ("hulk", "iron"; empty keeps the
// build's), and the run-wide counters of an earlier run in this process cleared: every run starts as the
// game's first.
void PrepareGame(const RunSettings& settings);

class AutoplaySession {
 public:
  // The bot plays; its fingers go onto `record` when given.
  AutoplaySession(World& world, const RunSettings& settings, InputTape* record = nullptr);
  // The tape plays: its fingers, on their frames, and no bot.
  AutoplaySession(World& world, const InputTape& replay);
  ~AutoplaySession();

  // Loads the game's first scene (the splash) with a fixed screen and calendar day. False when it fails.
  bool Start();
  // One frame: the input of the frame, the frame, then the look at what it did.
  void Frame();
  // Done once the settings' game time has passed. Game time stands while an end panel holds the game, so
  // frames are capped too (at four times a run's worth), in case the game never starts again.
  bool done() const {
    return world_.time().time >= settings_.seconds - settings_.frameSeconds / 2 || frames_ >= frameLimit_ ||
           world_.quitRequested();
  }
  int64_t frames() const { return frames_; }
  const RunReport& report() const { return watch_.report(); }
  uint64_t traceHash() const { return hash_.value(); }
  RunReport Finish();

 private:
  World& world_;
  RunSettings settings_;
  InputTape* record_ = nullptr;
  const InputTape* replay_ = nullptr;
  std::unique_ptr<Fingers> fingers_;
  std::unique_ptr<AutoplayBot> bot_;
  std::unique_ptr<TapePlayer> player_;
  PlayWatch watch_;
  TraceHash hash_;
  int64_t frames_ = 0;
  int64_t frameLimit_ = 0;
};

}  // namespace hc::autoplay
