#pragma once
// The test arena as the player meets it: the real content, the scene from the game's registry with its
// hero at the central crossing, game time stepped frame by frame.
#include <memory>

#include "enemies/enemy_spawner.h"
#include "support/scenario.h"

namespace hc::test {

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s = std::make_unique<Scenario>(ScenarioOptions{.scene = "ArenaScene", .frameSeconds = 1.0f / 30});
    ASSERT_TRUE(s->loaded()) << s->error();
    s->Frame();
    hero = s->Hero();
    ASSERT_NE(hero, nullptr) << "the arena places the hero";
    system = s->world().FindByName("BornEnemySystem")->GetBehaviour<EnemySpawner>();
  }
  void Run(float seconds) { s->Step(seconds); }
  World& world() { return s->world(); }
  GameManager& gm() { return s->gm(); }
  PlayerConfig& player() { return s->vars().playerConfig; }
  std::vector<ObjectRef>& soldiers() { return system->enemysInfo.normalEnemyList; }
  // Raises the crime level the way kills do.
  void RaiseCrimeTo(int level) {
    while (player().PlayerCrimeLv < level)
      gm().CirValeChange(player().PlayerCrimeValueLvUp[static_cast<size_t>(player().PlayerCrimeLv)]);
  }

  std::unique_ptr<Scenario> s;
  SceneObject* hero = nullptr;
  EnemySpawner* system = nullptr;
};

}  // namespace hc::test
