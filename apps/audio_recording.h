#pragma once
// --record-audio FILE: what the mixer played, written as a WAV file when the run ends, so the game's sound
// can be heard without a sound card (headless runs and the bot mix in software in step with game time;
// the client keeps its device's output).
#include <CLI/CLI.hpp>

#include <string>

namespace hc {
class World;
}

struct AudioRecordCli {
  std::string file;
  double seconds = 60;  // the most that is kept, from the start
  bool wanted() const { return !file.empty(); }
};

void AddAudioRecordOptions(CLI::App& app, AudioRecordCli& cli);
// Before anything plays: false (with the reason logged) when the file could not be written or is one of
// the game's own files in `dataFolder`.
bool CheckAudioRecordPath(const AudioRecordCli& cli, const std::string& dataFolder);
void StartAudioRecording(hc::World& world, const AudioRecordCli& cli);
// Writes the recording; false (logged) when it cannot.
bool FinishAudioRecording(hc::World& world, const AudioRecordCli& cli);
