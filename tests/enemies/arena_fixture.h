#pragma once
// The test arena, built into a fresh world, with a stand-in hero at its marked spot: an upright body the
// soldiers' bullets can hit.
#include "enemies/born_enemy_system.h"
#include "enemies/game_tags.h"
#include "enemy_fixture.h"
#include "platform/physics/collider.h"

namespace hc::test {

class ArenaTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    std::string file = ContentRoot() + "/scenes/ArenaScene.json";
    BuildObjects(ReadJsonFile(file), file, world);
    hero = world.CreateObject("Hero");
    hero->SetTag(Tags::Player);
    hero->SetPosition(world.FindByName("HeroSpawn")->position());
    auto* body = hero->AddBehaviour<BoxCollider>();
    body->isTrigger = true;
    body->center = {0, 1, 0};
    body->size = {0.8f, 2, 0.8f};
    gm->Player(hero);
    system = world.FindByName("BornEnemySystem")->GetBehaviour<BornEnemySystem>();
  }
  std::vector<ObjectRef>& soldiers() { return system->enemysInfo.normalEnemyList; }
  // Raises the crime level the way kills do.
  void RaiseCrimeTo(int level) {
    while (player().PlayerCrimeLv < level)
      gm->CirValeChange(player().PlayerCrimeValueLvUp[static_cast<size_t>(player().PlayerCrimeLv)]);
  }

  SceneObject* hero = nullptr;
  BornEnemySystem* system = nullptr;
};

}  // namespace hc::test
