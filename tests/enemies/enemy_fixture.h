#pragma once
// A fresh running world with the game's own configuration (content/Manager.json, read again for every test
// so the live progression starts clean) and the game's templates.
#include <gtest/gtest.h>

#include "core/event_center.h"
#include "core/game_manager.h"
#include "core/manager_vars.h"
#include "platform/content.h"
#include "platform/world.h"

namespace hc::test {

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Templates::Shared().EnsureLoaded();
    ManagerVars::ReplaceShared(
        ManagerVars::FromJson(ReadJsonFile(ManagerVars::ResourcePath()), ManagerVars::ResourcePath()));
    EventCenter::Clear();
    gm = GameManager::Instance();
    gm->InitGame();
  }
  void TearDown() override { EventCenter::Clear(); }
  ManagerVars& vars() { return ManagerVars::GetManagerVars(); }
  PlayerConfig& player() { return vars().playerConfig; }
  // Steps `seconds` of game time in frames of `dt`.
  void Run(float seconds, float dt = 1.0f / 30) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.Tick(dt);
  }

  World world;
  GameManager* gm = nullptr;
};

}  // namespace hc::test
