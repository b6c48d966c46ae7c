#pragma once
// The whole game played by the bot for a benchmark: through the splash and the menu into the city, with a
// data folder of its own and a hero that outlives the measurement.
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "autoplay/autoplay_session.h"
#include "core/manager_vars.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/world.h"

namespace hc::bench {

// A path under the temporary folder that is this run's own: benchmarks run side by side on a shared machine
// (by other developers too) must not write into each other's folders.
inline std::filesystem::path ScratchPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
}

// This thread's CPU time: on a loaded machine the wall clock counts the time others took the core.
inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Play {
  std::string dataFolder;
  std::unique_ptr<World> world;
  std::unique_ptr<autoplay::AutoplaySession> session;
  ~Play() {
    session.reset();
    if (world) world->DestroySceneObjects();
    world.reset();
    SetDataFolderOverride("");
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
  }
};

// A hero that outlives the measurement (the enemies never stop shooting), so every measured frame is a
// frame of play rather than of the end panels or the menu. Each frame: a level-up sets the hit points
// back to the level's own.
inline void KeepHeroAlive() {
  PlayerConfig& player = ManagerVars::GetManagerVars().playerConfig;
  player.defcultHP = player.HP = 1 << 30;
}

// The bot's game of `mode` from the content under `contentRoot`, played until the city is the active scene
// (null if the game did not start). The data folder `dataName` under the temporary folder is made afresh.
inline std::unique_ptr<Play> PlayIntoCity(const std::string& contentRoot, const std::string& dataName,
                                          const std::string& mode) {
  log::SetConsole(false);
  auto p = std::make_unique<Play>();
  p->dataFolder = ScratchPath(dataName).string();
  std::filesystem::remove_all(p->dataFolder);
  std::filesystem::create_directories(p->dataFolder);
  SetDataFolderOverride(p->dataFolder);
  SetContentRoot(contentRoot);
  Templates::Shared().EnsureLoaded();
  autoplay::RunSettings s;
  s.seed = 11;
  s.mode = mode;
  s.seconds = 86400;
  autoplay::PrepareGame(s);
  p->world = std::make_unique<World>(WorldOptions{s.seed});
  p->session = std::make_unique<autoplay::AutoplaySession>(*p->world, s);
  if (!p->session->Start()) return nullptr;
  for (int i = 0; i < 60 * 60 && p->world->activeSceneName() != "GameScene"; ++i) p->session->Frame();
  return p;
}

}  // namespace hc::bench
