// herocity: loads the content and runs the game in a window, or headless (with --headless or without a
// display): then the first scene plays for a few seconds of game time and the program says what it did.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "bot_run.h"
#include "client_main.h"
#include "headless_report.h"
#include "player_data.h"

#include "core/manager_vars.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/scene_manager.h"
#include "platform/world.h"

namespace {

// CLI11 converts before it checks, and its conversions let "nan", "-5" and 2^64 through (as a number no
// range check refuses, and as silently wrapped seeds), so the texts are checked first.
CLI::Validator FiniteSeconds(double most) {
  return CLI::Validator(
      [most](std::string& s) -> std::string {
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0 || v > most)
          return "expected a number of seconds from 0 to " + std::to_string(static_cast<int>(most)) + ", got \"" + s +
                 "\"";
        return {};
      },
      "SECONDS");
}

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
  CLI::Option* secondsOption =
      app.add_option("--seconds", seconds, "seconds of game time to run headless (the bot: 60 unless given)")
          ->check(FiniteSeconds(86400));
  app.add_option("--content", content, "content folder")->check(CLI::ExistingDirectory);
  app.add_option("--data-dir", dataDir, "folder for settings, saves and logs (default: $HEROCITY_DATA_DIR, "
                                        "else $XDG_DATA_HOME/herocity)")
      ->check(kNonEmpty);
  app.add_option("--scene", startScene, "scene to start in (default: the first of content/scenes.json)");
  CLI::Option* seedOption =
      app.add_option("--seed", seed, "random seed; the same seed and inputs give the same game (default: from the clock)")
          ->check(kWholeSeed);
  std::string logLevel = "info";
  app.add_option("--log-level", logLevel,
                 "info (default): the game's own lines, warnings and errors; debug: the developers' lines too")
      ->check(CLI::IsMember({"info", "debug"}));
  CLI11_PARSE(app, argc, argv);
  hc::log::SetDebug(logLevel == "debug");
  PlayChoiceFrom(app, bot.mode, bot.level, bot.heroKind, headless);

  if (bot.wanted()) {
    bot.report = client.reportFile;
    TakeClientOptions(bot, client.options);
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
  hc::log::OpenFile(data + "/herocity.log");
  hc::SetContentRoot(content);
  if (seedOption->count() == 0)
    seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());

  try {
    hc::Templates::Shared().EnsureLoaded();
    // The configuration is read once, up front, so a broken file stops the game before anything runs.
    hc::ManagerVars::GetManagerVars();
    hc::World world(hc::WorldOptions{seed});
    if (!UsePlayerData(world, data)) return 1;
    auto& scenes = world.Service<hc::SceneManager>();
    const std::string first = startScene.empty() ? scenes.scenes().front() : startScene;
    hc::log::Info("herocity: content from {}, player data in {}, seed {}", content, data, seed);
    ApplyPlayChoice(headless);
    hc::log::Info("loading scene \"{}\"", first);
    if (!scenes.LoadScene(first)) return 1;
    int exitCode = 0;
    if (RunWindowed(world, client, exitCode)) {
      world.Quit();
      return exitCode;
    }
    const int frames = RunHeadless(world, seconds, headless);
    hc::log::Info("ran {} frames ({:.2f} s of game time) in \"{}\" with {} objects", frames, world.time().time,
                  world.activeSceneName(), world.objectCount());
    world.Quit();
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
