/*
 * Saves the sound mixed during a run as a WAV file, from the command-line option to the written
 * file. The path check belongs before play, the start tells the audio system to record, and the
 * finish takes the samples out and writes them. All three read the same options and do nothing
 * when no file was named, so callers need not test for that.
 */
#include "audio_recording.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/wav_file.h"
#include "platform/log.h"
#include "platform/world.h"

void AddAudioRecordOptions(CLI::App& app, AudioRecordCli& cli) {
  app.add_option("--record-audio", cli.file,
                 "write what the sound mixer plays to this WAV file when the run ends (headless too: the sound "
                 "is then mixed without a sound card)");
  app.add_option("--record-audio-seconds", cli.seconds, "the most seconds --record-audio keeps (default 60)")
      ->check(CLI::Range(0.1, 600.0));
}

bool CheckAudioRecordPath(const AudioRecordCli& cli, const std::string& dataFolder) {
  if (!cli.wanted()) return true;
  namespace fs = std::filesystem;
  std::error_code ec;
  // Made absolute first, so even a bare "out.wav" has a parent folder for the test below.
  const fs::path target = fs::absolute(cli.file, ec);
  // A path ending in a slash has an empty filename, which catches a folder that does not exist
  // yet.
  if (ec || target.filename().empty() || fs::is_directory(target, ec)) {
    hc::log::Error("--record-audio \"{}\": expected a file name, not a folder", cli.file);
    return false;
  }
  const fs::path folder = target.parent_path();
  if (!fs::is_directory(folder, ec)) {
    hc::log::Error("--record-audio \"{}\": there is no folder \"{}\"", cli.file, folder.string());
    return false;
  }
  // The game's own files are never written over.
  const fs::path data = fs::weakly_canonical(dataFolder, ec);
  // Links and ".." are resolved on both sides, so another spelling of the data folder still
  // compares equal.
  const fs::path where = fs::weakly_canonical(target, ec);
  if (where.parent_path() == data) {
    const std::string name = where.filename().string();
    if (name.starts_with("settings.sqlite") || (name.starts_with("herocity") && name.ends_with(".log"))) {
      hc::log::Error("--record-audio \"{}\": that is one of the game's own files", cli.file);
      return false;
    }
  }
  // Tried now, so a run does not play for minutes only to find it cannot write its recording.
  const std::string probe = target.string() + ".part";
  {
    // Truncation hits only the ".part" name, so this check leaves an earlier recording at the
    // target intact.
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    if (!out) {
      hc::log::Error("--record-audio \"{}\": the file cannot be written there", cli.file);
      return false;
    }
  }
  fs::remove(probe, ec);
  return true;
}

void StartAudioRecording(hc::World& world, const AudioRecordCli& cli) {
  if (cli.wanted()) world.Service<hc::AudioSystem>().StartRecording(cli.seconds);
}

bool FinishAudioRecording(hc::World& world, const AudioRecordCli& cli) {
  if (!cli.wanted()) return true;
  std::vector<float> samples;
  int rate = 0;
  if (!world.Service<hc::AudioSystem>().TakeRecording(samples, rate) || rate <= 0) {
    hc::log::Error("--record-audio \"{}\": nothing was recorded", cli.file);
    return false;
  }
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  std::string error;
  if (!hc::WriteWavFile(cli.file, samples, rate, &error)) {
    hc::log::Error("--record-audio \"{}\": {}", cli.file, error);
    return false;
  }
  // Two samples, one per channel, make one step of time: 960000 samples at 48000 Hz are logged as
  // 10.0 s.
  hc::log::Info("recorded {:.1f} s of sound at {} Hz to {} (peak {:.2f})", static_cast<double>(samples.size() / 2) / rate,
                rate, cli.file, peak);
  return true;
}
