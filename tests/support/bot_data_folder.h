// A data folder of a bot run's own, as a new player's first game: made empty, set as the game's data
// folder with the real content loaded, and taken away with its contents at the end of the scope.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/content.h"
#include "platform/paths.h"
#include "platform/preferences.h"
#include "platform/settings_store.h"
#include "platform/world.h"

namespace hc::test {

class BotDataFolder {
 public:
  BotDataFolder() {
    static std::atomic<int> counter{0};
    path_ = (std::filesystem::temp_directory_path() /
             ("herocity-bot-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    SetDataFolderOverride(path_);
    SetContentRoot(HEROCITY_CONTENT_DIR);
    Templates::Shared().EnsureLoaded();
  }
  ~BotDataFolder() {
    SetDataFolderOverride("");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BotDataFolder(const BotDataFolder&) = delete;
  BotDataFolder& operator=(const BotDataFolder&) = delete;

  // The player's settings store in this folder (null if it cannot be opened).
  std::unique_ptr<SqliteSettingsStore> OpenSettings() const { return SqliteSettingsStore::Open(path_ + "/settings.sqlite"); }
  // The world keeps its preferences in this folder's store, as the game does.
  void UseSettings(World& world) const {
    if (auto store = OpenSettings()) world.Service<Preferences>().Use(std::move(store));
  }

 private:
  std::string path_;
};

}  // namespace hc::test
