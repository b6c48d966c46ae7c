/*
 * Opens the settings store first and hands it to the world's preferences only if that worked, so a
 * failure returns before either the preferences or the analytics are touched.
 */
#include "player_data.h"

#include "platform/ads/analytics.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/preferences.h"
#include "platform/settings_store.h"

bool UsePlayerData(hc::World& world, const std::string& dataFolder) {
  auto store = hc::SqliteSettingsStore::Open(hc::DefaultSettingsPath());
  if (!store) {
    hc::log::Error("settings are unusable; the game will not start so that the player's file is not lost");
    return false;
  }
  world.Service<hc::Preferences>().Use(std::move(store));
  world.Service<hc::Analytics>().SetOutputPath(dataFolder + "/" + hc::Analytics::kDefaultFileName);
  return true;
}
