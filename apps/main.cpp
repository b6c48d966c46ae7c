// herocity: loads the content and runs the game in a window, or headless (with --headless or without a
// display): then the first scene plays for a few seconds of game time and the program says what it did.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <optional>

#include "audio_recording.h"
#include "bot_run.h"
#include "cli_checks.h"
#include "client_main.h"
#include "headless_report.h"
#include "player_data.h"

#include "core/manager_vars.h"
#include "core/play_options.h"
#include "platform/content.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/scene_manager.h"
#include "platform/world.h"

namespace {

using cli_checks::FiniteSeconds;

const CLI::Validator kWholeSeed(
    [](std::string& s) -> std::string {
      uint64_t v = 0;
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return "expected a whole number from 0 to 18446744073709551615, got \"" + s + "\"";
      return {};
    },
    "SEED");

const CLI::Validator kNonEmpty(
    [](std::string& s) -> std::string { return s.empty() ? "expected a folder, got an empty path" : std::string(); },
    "FOLDER");

// Combinations whose parts each read well but do nothing together; nothing when the options agree.
std::optional<std::string> OptionsProblem(const CLI::App& app, const ClientCli& client, const BotCli& bot) {
  if (client.headless && !client.options.screenshot.empty())
    return "--screenshot: a screenshot needs a window, and --headless runs without one";
  if (!client.reportFile.empty() && !bot.wanted())
    return "--report " + client.reportFile +
           ": a report file is the bot's (give --bot or --replay); --report alone prints the window's frame timings";
  if (bot.wanted()) {
    // The bot plays without a window; it opens one only for --screenshot (at --width x --height).
    for (const char* windowOnly : {"--press", "--click", "--frames"})
      if (app.count(windowOnly)) return std::string(windowOnly) + ": the bot plays without a window";
    if (app.count("--at") && client.options.screenshot.empty()) return "--at: the time of a --screenshot, and none is asked for";
    if (app.count("--scene")) return "--scene: the bot starts from the splash, as a player does";
  }
  return std::nullopt;
}

// The level list offers as many levels as the story has, five at most (later entries replay the last one).
bool LevelWithinGame(const CLI::App& app, int level) {
  if (!app.count("--level")) return true;
  const int levels = hc::ManagerVars::GetManagerVars().PlayableMissionLevels();
  if (level <= levels) return true;
  hc::log::Error("--level {}: the game has levels 1 to {}", level, levels);
  return false;
}

int Run(int argc, char** argv) {
  CLI::App app{"herocity - a superhero loose in an open city"};
  float seconds = 3;
  std::string content = hc::ContentRoot();
  std::string dataDir;
  uint64_t seed = 0;
  std::string startScene;
  ClientCli client;
  AddClientOptions(app, client);
  HeadlessCli headless;
  AddHeadlessOptions(app, headless);
  BotCli bot;
  AddBotOptions(app, bot);
  AudioRecordCli audio;
  AddAudioRecordOptions(app, audio);
  CLI::Option* secondsOption =
      app.add_option("--seconds", seconds, "seconds of game time to run headless (the bot: 60 unless given)")
          ->check(FiniteSeconds(86400));
  app.add_option("--content", content, "content folder")->check(CLI::ExistingDirectory);
  app.add_option("--data-dir", dataDir, "folder for settings, saves and logs (default: $HEROCITY_DATA_DIR, "
                                        "else $XDG_DATA_HOME/herocity)")
      ->check(kNonEmpty);
  app.add_option("--scene", startScene, "scene to start in (default: the first of content/scenes.json)")
      ->check(cli_checks::kNonEmptyName);
  CLI::Option* seedOption =
      app.add_option("--seed", seed, "random seed; the same seed and inputs give the same game (default: from the clock)")
          ->check(kWholeSeed);
  std::string logLevel = "info";
  app.add_option("--log-level", logLevel,
                 "info (default): the game's own lines, warnings and errors; debug: the developers' lines too")
      ->check(CLI::IsMember({"info", "debug"}));
  std::string lang;
  app.add_option("--lang", lang, "the language texts are shown in, zh or en, for this run (default: the settings' "
                                 "choice, else the system's locale)")
      ->check(CLI::IsMember({"zh", "en"}));
  std::string difficulty;
  app.add_option("--difficulty", difficulty, "easy, normal or hard, for this run (default: the settings' choice, "
                                             "else normal)")
      ->check(CLI::IsMember({"easy", "normal", "hard"}));
  CLI11_PARSE(app, argc, argv);
  hc::log::SetDebug(logLevel == "debug");
  // Options that would be taken without effect (or for another game than the one asked for) are refused
  // rather than left to run a game the player did not ask for.
  if (auto problem = OptionsProblem(app, client, bot)) {
    std::fprintf(stderr, "%s\nRun with --help for more information.\n", problem->c_str());
    return 2;
  }
  PlayChoiceFrom(app, bot.mode, bot.level, bot.heroKind, headless);

  if (bot.wanted()) {
    bot.report = client.reportFile;
    TakeClientOptions(bot, client.options);
    bot.lang = lang;
    bot.difficulty = difficulty;
    bot.audio = audio;
    try {
      return RunBot(bot, seedOption->count() ? std::optional<uint64_t>(seed) : std::nullopt,
                    secondsOption->count() ? seconds : 60.0f, dataDir, content);
    } catch (const hc::ContentError& e) {
      hc::log::Error("{}", e.what());
      return 1;
    }
  }

  if (!dataDir.empty()) hc::SetDataFolderOverride(dataDir);
  const std::string data = hc::DataFolder();
  if (!hc::EnsureWritableFolder(data)) return 1;
  if (!client.options.screenshot.empty()) {
    for (const std::string& file : {client.options.screenshot, client.options.screenshot + ".json"})
      if (auto problem = hc::OwnFileProblem(file, data, content)) {
        hc::log::Error("--screenshot {}: refused: {}", client.options.screenshot, *problem);
        return 1;
      }
  }
  hc::log::OpenFile(data + "/herocity.log");
  if (!CheckAudioRecordPath(audio, data)) return 1;
  hc::SetContentRoot(content);
  if (seedOption->count() == 0)
    seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());

  try {
    hc::Templates::Shared().EnsureLoaded();
    // The configuration is read once, up front, so a broken file stops the game before anything runs.
    hc::ManagerVars::GetManagerVars();
    if (!LevelWithinGame(app, bot.level)) return 1;
    hc::World world(hc::WorldOptions{seed});
    if (!UsePlayerData(world, data)) return 1;
    world.Service<hc::PlayOptions>().Choose(hc::LanguageFromCode(lang), hc::DifficultyFromName(difficulty));
    auto& scenes = world.Service<hc::SceneManager>();
    const std::string first = startScene.empty() ? scenes.scenes().front() : startScene;
    hc::log::Info("herocity: content from {}, player data in {}, seed {}", content, data, seed);
    ApplyPlayChoice(headless);
    StartAudioRecording(world, audio);
    hc::log::Info("loading scene \"{}\"", first);
    if (!scenes.LoadScene(first)) return 1;
    int exitCode = 0;
    if (RunWindowed(world, client, exitCode)) {
      if (!FinishAudioRecording(world, audio) && exitCode == 0) exitCode = 1;
      world.Quit();
      return exitCode;
    }
    const int frames = RunHeadless(world, seconds, headless);
    hc::log::Info("ran {} frames ({:.2f} s of game time) in \"{}\" with {} objects", frames, world.time().time,
                  world.activeSceneName(), world.objectCount());
    const bool soundWritten = FinishAudioRecording(world, audio);
    world.Quit();
    if (!soundWritten) return 1;
  } catch (const hc::ContentError& e) {
    hc::log::Error("{}", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing may end the game by an uncaught exception: whatever escapes is said once and the exit is an
  // ordinary failure, never an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    hc::log::Error("herocity stopped: {}", e.what());
  } catch (...) {
    hc::log::Error("herocity stopped by an unknown error");
  }
  return 1;
}
