#pragma once
// Scenes: the registry of the game's scenes (content/scenes.json) and loading them, at once or in the
// background with a progress value and held activation. Loading destroys the old scene's objects except
// those kept across loads.
#include <memory>
#include <string>
#include <vector>

#include "platform/world.h"

namespace hc {

struct SceneLoad {
  std::string scene;
  // 0..0.9 while reading and building; stays at 0.9 until activation is allowed; 1 when done.
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  bool failed = false;
  std::string error;
};

class SceneManager : public WorldSystem {
 public:
  explicit SceneManager(World& world);
  ~SceneManager() override;

  // Scene names in build order; the first is the one the game starts with. Throws ContentError on a
  // bad registry file.
  const std::vector<std::string>& scenes();
  bool HasScene(const std::string& name);
  const std::string& activeScene() const { return world_.activeSceneName(); }

  // Loads now. On failure the error is logged, the old scene stays and the result is false.
  bool LoadScene(const std::string& name);
  // Starts a background load; an empty name reloads the active scene. One load at a time: a new request
  // replaces a pending one.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  bool loading() const { return pending_ != nullptr; }

  void EndFrame() override;
  int Order() const override { return 1000; }

 private:
  enum class Stage { Read, Build, Navigate, Wait };
  void Fail(const std::string& error);
  void Activate();
  std::string FileOf(const std::string& name) const;

  World& world_;
  std::vector<std::string> scenes_;
  bool registryLoaded_ = false;
  std::shared_ptr<SceneLoad> pending_;
  Stage stage_ = Stage::Read;
  Json document_;
  std::unique_ptr<World> staging_;
  std::vector<SceneObject*> staged_;
};

}  // namespace hc
