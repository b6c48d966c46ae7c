#include "bot_run.h"
#include "player_data.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "autoplay/autoplay_session.h"
#include "autoplay/input_tape.h"
#include "core/manager_vars.h"
#include "core/scene_object_pool.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "platform/window/client_app.h"

void AddBotOptions(CLI::App& app, BotCli& cli) {
  app.add_flag("--bot", cli.bot, "play headless by the autoplay bot, from the splash through the menu into a game");
  app.add_option("--mode", cli.mode, "the mode to play: gta (free roam), mission (the scripted levels) or siege")->check(CLI::IsMember({"gta", "mission", "siege"}));
  app.add_option("--level", cli.level, "the level to choose, as the level list numbers it (from 1)")->check(CLI::Range(1, 99));
  app.add_option("--hero", cli.hero, "bot: the hero to choose on the hero panel (from 0)")->check(CLI::Range(0, 2));
  app.add_option("--hero-kind", cli.heroKind, "the hero build to play, hulk (melee) or iron (flying gun) (default: the configuration's)")
      ->check(CLI::IsMember({"hulk", "iron"}));
  app.add_option("--record", cli.record, "bot: write the run's seed and inputs to this file");
  app.add_option("--replay", cli.replay, "play back a recording (--record) and compare its trace hash")
      ->check(CLI::ExistingFile);
  app.add_flag("--vitals", cli.vitals, "bot: each minute of game time, the resident memory and the counts of live "
                                       "objects, pooled objects and sequences");
}

void TakeClientOptions(BotCli& cli, const hc::ClientOptions& options) {
  cli.width = options.width;
  cli.height = options.height;
  cli.screenshot = options.screenshot;
  cli.screenshotAt = options.screenshotAt;
}

namespace {

// A picture of the bot's game as it stands: a window of the run's size draws one frame of it.
bool PhotographBot(hc::World& world, const BotCli& cli) {
#ifdef HEROCITY_CLIENT
  hc::ClientOptions o;
  o.width = cli.width;
  o.height = cli.height;
  o.screenshot = cli.screenshot;
  o.screenshotAt = world.time().unscaledTime;
  o.vsync = false;
  switch (hc::RunClient(world, o)) {
    case hc::ClientResult::Ran: return true;
    case hc::ClientResult::Failed: return false;
    case hc::ClientResult::NoWindow: break;
  }
#else
  (void)world;
#endif
  hc::log::Error("no screenshot {} written: there is no window to take it from", cli.screenshot);
  return false;
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return -1;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Pooled objects: the clones the pool holds (children of its object), and of those the ones waiting.
std::pair<size_t, size_t> PooledObjects() {
  hc::SceneObjectPool* pool = hc::SceneObjectPool::Instance();
  if (!pool) return {0, 0};
  size_t held = 0, waiting = 0;
  for (const hc::SceneObject* c : pool->object().children()) {
    ++held;
    if (!c->activeSelf()) ++waiting;
  }
  return {held, waiting};
}

struct TempFolder {
  std::string path;
  ~TempFolder() {
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

int RunBot(const BotCli& cli, std::optional<uint64_t> seed, float seconds, const std::string& dataDir,
           const std::string& content) {
  using hc::autoplay::InputTape;
  std::optional<InputTape> tape;
  hc::autoplay::RunSettings settings;
  if (!cli.replay.empty()) {
    tape = InputTape::Read(cli.replay);  // a broken file is a ContentError naming it and the field
    settings = tape->settings;
  } else {
    settings.seed = seed.value_or(1);
    settings.mode = cli.mode;
    settings.level = cli.level;
    settings.hero = cli.hero;
    settings.heroKind = cli.heroKind;
    settings.seconds = seconds;
    settings.screenWidth = cli.width;
    settings.screenHeight = cli.height;
  }

  TempFolder temp;
  if (dataDir.empty()) {
    temp.path = (std::filesystem::temp_directory_path() / ("herocity-bot-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(temp.path);
    hc::SetDataFolderOverride(temp.path);
  } else {
    hc::SetDataFolderOverride(dataDir);
  }
  const std::string data = hc::DataFolder();
  if (!hc::EnsureWritableFolder(data)) return 1;
  hc::log::OpenFile(data + "/herocity.log");
  hc::SetContentRoot(content);
  hc::Templates::Shared().EnsureLoaded();
  hc::autoplay::PrepareGame(settings);

  hc::World world(hc::WorldOptions{settings.seed});
  if (!UsePlayerData(world, data)) return 1;
  hc::log::Info("herocity: {} {} (seed {}, {:.0f} s of game time, player data in {})",
                tape ? "replaying" : "autoplay", tape ? cli.replay : settings.mode, settings.seed, settings.seconds,
                data);

  InputTape recording;
  std::optional<hc::autoplay::AutoplaySession> session;
  if (tape) session.emplace(world, *tape);
  else session.emplace(world, settings, cli.record.empty() ? nullptr : &recording);
  if (!session->Start()) return 1;
  const auto wallStart = std::chrono::steady_clock::now();
  long long minute = 0;
  bool photoFailed = !cli.screenshot.empty();
  while (!session->done()) {
    if (!cli.screenshot.empty() && world.time().unscaledTime + 1e-4f >= cli.screenshotAt) {
      photoFailed = !PhotographBot(world, cli);
      break;
    }
    session->Frame();
    if (cli.vitals && static_cast<long long>(world.time().time / 60) > minute) {
      minute = static_cast<long long>(world.time().time / 60);
      const auto [held, waiting] = PooledObjects();
      std::printf("vitals minute %lld  rss %ld KB  objects %zu  pooled %zu (waiting %zu)  sequences %zu  scene %s\n",
                  minute, ResidentKilobytes(), world.objectCount(), held, waiting, world.sequences().running(),
                  world.activeSceneName().c_str());
      std::fflush(stdout);
    }
  }
  hc::autoplay::RunReport report = session->Finish();
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  world.Quit();
  world.DestroySceneObjects();

  std::printf("%s", report.ToText().c_str());
  if (!cli.report.empty()) {
    std::ofstream out(cli.report, std::ios::trunc);
    out << report.ToJson().dump(2) << "\n";
    if (!out) {
      hc::log::Error("could not write the report to {}", cli.report);
      return 1;
    }
  }
  if (!cli.record.empty() && !tape) {
    if (!recording.Write(cli.record)) {
      hc::log::Error("could not write the recording to {}", cli.record);
      return 1;
    }
    hc::log::Info("recorded {} inputs to {}", recording.events.size(), cli.record);
  }
  if (photoFailed) {
    if (!cli.screenshot.empty() && world.time().unscaledTime + 1e-4f < cli.screenshotAt)
      hc::log::Error("no screenshot {} written: the run ended after {:.1f} s of game time, before --at {:.1f}",
                     cli.screenshot, world.time().unscaledTime, cli.screenshotAt);
    return 1;
  }
  if (tape && tape->traceHash != 0 && cli.screenshot.empty()) {
    if (tape->traceHash != report.traceHash) {
      hc::log::Error("the replay went another way: trace hash {:016x}, the recording's {:016x}", report.traceHash,
                     tape->traceHash);
      return 2;
    }
    hc::log::Info("the replay matches the recording: trace hash {:016x}", report.traceHash);
  }
  return 0;
}
