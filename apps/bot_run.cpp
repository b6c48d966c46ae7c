#include "bot_run.h"
#include "player_data.h"

#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "autoplay/autoplay_session.h"
#include "autoplay/input_tape.h"
#include "core/manager_vars.h"
#include "core/play_options.h"
#include "core/scene_object_pool.h"
#include "platform/content.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "platform/window/client_app.h"

// CLI11 keeps references to the fields and fills them while parsing, so `cli` must outlive the
// parse. An option that is not given leaves the struct's default in place.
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
  // The first two numbers of statm are the total and the resident size, both in pages; the first
  // is read only to get past it. Where the file cannot be read the result is -1.
  if (!(statm >> pages >> resident)) return -1;
  // Pages become kilobytes: with 4096-byte pages the factor is 4, so 250 resident pages give 1000.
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

// Deletes its folder when the scope ends, so early returns and exceptions clean up too. An empty
// path means there is nothing to delete, and the error code keeps the destructor from throwing.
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
    // A fresh folder of a name no one can foresee, made by this run alone (never one found in place).
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "herocity-bot-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
      hc::log::Error("cannot make a data folder for the bot in the temporary folder: {}",
                     ec ? ec.message() : std::strerror(errno));
      return 1;
    }
    temp.path = pattern;
    hc::SetDataFolderOverride(temp.path);
  } else {
    hc::SetDataFolderOverride(dataDir);
  }
  const std::string data = hc::DataFolder();
  if (!hc::EnsureWritableFolder(data)) return 1;
  // The outputs are checked before the run, so a refused one costs no play.
  for (const auto& [option, file] : {std::pair{"--report", cli.report}, std::pair{"--record", cli.record}}) {
    if (file.empty() || (tape && std::string(option) == "--record")) continue;
    if (auto problem = hc::OwnFileProblem(file, data, content)) {
      hc::log::Error("{} {}: refused: {}", option, file, *problem);
      return 1;
    }
  }
  hc::log::OpenFile(data + "/herocity.log");
  if (!CheckAudioRecordPath(cli.audio, data)) return 1;
  hc::SetContentRoot(content);
  hc::Templates::Shared().EnsureLoaded();
  hc::autoplay::PrepareGame(settings);
  // The level list offers as many levels as the story has, five at most (later entries replay the last).
  const int levels = std::min<int>(5, static_cast<int>(hc::ManagerVars::GetManagerVars().missionSystem.size()));
  if (settings.level > levels) {
    hc::log::Error("{}: the game has levels 1 to {}", tape ? cli.replay + ": level " + std::to_string(settings.level)
                                                           : "--level " + std::to_string(settings.level),
                   levels);
    return 1;
  }

  hc::World world(hc::WorldOptions{settings.seed});
  if (!UsePlayerData(world, data)) return 1;
  auto& options = world.Service<hc::PlayOptions>();
  options.Choose(hc::LanguageFromCode(cli.lang), tape ? std::nullopt : hc::DifficultyFromName(cli.difficulty));
  // A recording keeps the difficulty it was played at, so its replay plays the same game.
  if (!tape) settings.difficulty = hc::DifficultyName(options.difficulty());
  hc::log::Info("herocity: {} {} (seed {}, {:.0f} s of game time, player data in {})",
                tape ? "replaying" : "autoplay", tape ? cli.replay : settings.mode, settings.seed, settings.seconds,
                data);

  InputTape recording;
  std::optional<hc::autoplay::AutoplaySession> session;
  if (tape) session.emplace(world, *tape);
  else session.emplace(world, settings, cli.record.empty() ? nullptr : &recording);
  StartAudioRecording(world, cli.audio);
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
      // The heap's bytes in use beside the resident size: the two growing together is something kept
      // (a leak, a list that only grows); the resident size alone, the allocator holding freed memory.
      const struct mallinfo2 heap = mallinfo2();
      std::printf("vitals minute %lld  rss %ld KB  heap %zu KB (of %zu KB held)  objects %zu  pooled %zu (waiting %zu)  sequences %zu  "
                  "scene %s\n",
                  minute, ResidentKilobytes(), (heap.uordblks + heap.hblkhd) / 1024, (heap.arena + heap.hblkhd) / 1024,
                  world.objectCount(), held, waiting,
                  world.sequences().running(), world.activeSceneName().c_str());
      std::fflush(stdout);
    }
  }
  hc::autoplay::RunReport report = session->Finish();
  // A bot that never got into a game (a scene that will not load, a menu it cannot get through) has not
  // played, whatever its frames: that is a failure, told by the first error that stood in its way.
  const hc::autoplay::LoggedProblem* firstError = nullptr;
  for (const auto& p : report.problems)
    if (p.level == hc::LogLevel::Error && !firstError) firstError = &p;
  const bool couldNotPlay = !tape && report.gamesStarted == 0 && firstError;
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const bool soundWritten = FinishAudioRecording(world, cli.audio);
  world.Quit();
  world.DestroySceneObjects();

  std::printf("%s", report.ToText().c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    hc::log::Error("could not print the report: {}", std::strerror(errno));
    return 1;
  }
  // Each output goes to a temporary file renamed over the old one only once it is whole on the disk, so a
  // full disk leaves the old file and an error, never an empty file and a claim that it was written.
  bool written = true;
  if (!cli.report.empty()) {
    if (hc::WriteTextFile(cli.report, report.ToJson().dump(2) + "\n")) {
      hc::log::Info("wrote the report to {}", cli.report);
    } else {
      hc::log::Error("could not write the report to {}", cli.report);
      written = false;
    }
  }
  if (!cli.record.empty() && !tape) {
    if (recording.Write(cli.record)) {
      hc::log::Info("recorded {} inputs to {}", recording.events.size(), cli.record);
    } else {
      hc::log::Error("could not write the recording to {}", cli.record);
      written = false;
    }
  }
  if (photoFailed) {
    if (!cli.screenshot.empty() && world.time().unscaledTime + 1e-4f < cli.screenshotAt)
      hc::log::Error("no screenshot {} written: the run ended after {:.1f} s of game time, before --at {:.1f}",
                     cli.screenshot, world.time().unscaledTime, cli.screenshotAt);
    return 1;
  }
  if (!written) return 1;
  if (couldNotPlay && cli.screenshot.empty()) {  // a picture of the menu is not a failed game
    hc::log::Error("the bot could not play: no game started; the first error: {}", firstError->text);
    return 1;
  }
  if (!soundWritten) return 1;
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
