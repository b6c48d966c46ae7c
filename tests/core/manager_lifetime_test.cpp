// Managers belong to their world and are never brought into being while a scene goes away.
#include <gtest/gtest.h>

#include <optional>

#include "core/scene_singleton.h"

namespace hc {
namespace {

int gLiveManagers = 0;

// A manager of the scene, like the game manager: it neither registers itself nor survives loads.
class SceneManagerKind : public SceneSingleton<SceneManagerKind> {
 public:
  HC_FIELDS_BASE(SceneManagerKind, SceneSingleton<SceneManagerKind>)
  SceneManagerKind() { ++gLiveManagers; }
  ~SceneManagerKind() override { --gLiveManagers; }
  void Awake() override {}
  int removals = 0;
};

// Leaves the manager's registry when it is switched off, as every enemy does.
class Leaver : public Behaviour {
 public:
  HC_FIELDS(Leaver)
  void OnDisable() override {
    if (SceneManagerKind* m = SceneManagerKind::Instance()) ++m->removals;
  }
};

size_t ManagersIn(const World& w) { return w.FindObjectsOfType<SceneManagerKind>(true).size(); }

TEST(ManagerLifetimeTest, SceneChangeAfterTheManagerWentCreatesNone) {
  World world;
  ASSERT_NE(SceneManagerKind::Instance(), nullptr);  // made first, so it goes first
  world.CreateObject("enemy")->AddBehaviour<Leaver>();
  world.DestroySceneObjects();
  EXPECT_EQ(ManagersIn(world), 0u) << "a manager made during the scene change would survive into the next scene";
  EXPECT_EQ(gLiveManagers, 0);
  // The next scene gets a fresh one on first use.
  EXPECT_NE(SceneManagerKind::Instance(), nullptr);
  EXPECT_EQ(ManagersIn(world), 1u);
}

TEST(ManagerLifetimeTest, ALeaverFindsTheManagerOfItsScene) {
  World world;
  SceneObject* enemy = world.CreateObject("enemy");
  enemy->AddBehaviour<Leaver>();
  SceneManagerKind* m = SceneManagerKind::Instance();
  ASSERT_NE(m, nullptr);
  enemy->SetActive(false);
  EXPECT_EQ(m->removals, 1);
  world.DestroySceneObjects();
  EXPECT_EQ(gLiveManagers, 0);
}

TEST(ManagerLifetimeTest, WorldEndNeitherLeaksNorHandsTheManagerToTheNextWorld) {
  std::optional<World> world;
  world.emplace();
  const uint64_t firstId = world->id();
  SceneManagerKind::Instance();
  world->CreateObject("enemy")->AddBehaviour<Leaver>();
  world.reset();
  EXPECT_EQ(gLiveManagers, 0) << "a manager made while the world closed leaks";

  world.emplace();  // usually at the same address
  EXPECT_NE(world->id(), firstId);
  EXPECT_EQ(SceneManagerKind::Registered(), nullptr);
  SceneManagerKind* fresh = SceneManagerKind::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(&fresh->world(), &*world);
  world.reset();
  EXPECT_EQ(gLiveManagers, 0);
}

}  // namespace
}  // namespace hc
