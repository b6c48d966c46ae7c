#pragma once
// The autoplay options of the executable: --bot plays the game headless through its own screens, --record
// keeps the run's seed and fingers, --replay plays a recording back, --report writes what happened as JSON,
// --vitals prints the process's memory and the world's counts each minute of game time (the soak).
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "audio_recording.h"

struct BotCli {
  bool bot = false;
  std::string mode = "gta";
  int level = 1;
  int hero = 0;
  std::string heroKind;
  std::string record;
  std::string replay;
  std::string report;  // taken from the shared --report option
  bool vitals = false;
  // Taken from the window's options: the screen the bot plays on, and a picture of the window after so
  // much game time (then the run ends).
  int width = 1280;
  int height = 720;
  std::string screenshot;
  float screenshotAt = 0;
  std::string lang;        // taken from the shared --lang option: "zh", "en" or empty
  std::string difficulty;  // taken from the shared --difficulty option: "easy", "normal", "hard" or empty
  AudioRecordCli audio;  // taken from the shared --record-audio options
  bool wanted() const { return bot || !replay.empty(); }
};

namespace hc {
struct ClientOptions;
}
// The bot's share of the window's options (--width, --height, --screenshot, --at).
void TakeClientOptions(BotCli& cli, const hc::ClientOptions& options);

void AddBotOptions(CLI::App& app, BotCli& cli);
// Runs the bot (or the replay) start to end; the process's exit code. `seed` is unset when none was given,
// `dataDir` empty when none was given (the run then keeps its data in a fresh folder of its own and removes
// it, so it neither reads nor changes the player's save and always starts as a new player).
int RunBot(const BotCli& cli, std::optional<uint64_t> seed, float seconds, const std::string& dataDir,
           const std::string& content);
