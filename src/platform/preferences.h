#pragma once
// The world's settings store: in memory until the application hands it the player's file store, so tests
// and tools never touch the player's settings by accident.
#include <memory>

#include "platform/settings_store.h"
#include "platform/world_system.h"

namespace hc {

class Preferences : public WorldSystem {
 public:
  explicit Preferences(World&) : store_(std::make_unique<MemorySettingsStore>()) {}
  SettingsStore& store() { return *store_; }
  void Use(std::unique_ptr<SettingsStore> store) {
    if (store) store_ = std::move(store);
  }

 private:
  std::unique_ptr<SettingsStore> store_;
};

}  // namespace hc
