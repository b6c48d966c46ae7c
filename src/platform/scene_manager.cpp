#include "platform/scene_manager.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/content.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh.h"

namespace hc {

SceneManager::SceneManager(World& world) : world_(world) {}
SceneManager::~SceneManager() = default;

const std::vector<std::string>& SceneManager::scenes() {
  if (!registryLoaded_) {
    std::string path = ContentRoot() + "/scenes.json";
    Json j = ReadJsonFile(path);
    ReadContext ctx;
    ctx.file = path;
    ctx.field = "scenes";
    if (!j.is_object() || !j.contains("scenes")) ctx.Fail("missing");
    std::vector<std::string> names;
    ReadValue(j["scenes"], names, ctx);
    if (names.empty()) ctx.Fail("the game needs at least one scene");
    for (size_t i = 0; i < names.size(); ++i) {
      // Scene names become file names, so only plain names are accepted.
      if (names[i].empty() || names[i].find_first_of("/\\.") != std::string::npos) {
        ctx.field = "scenes[" + std::to_string(i) + "]";
        ctx.Fail("a scene name must be a plain name");
      }
    }
    // The cache is filled only once the checks have passed, so a bad file is read again at the
    // next call.
    scenes_ = std::move(names);
    registryLoaded_ = true;
  }
  return scenes_;
}

bool SceneManager::HasScene(const std::string& name) {
  const auto& s = scenes();
  return std::find(s.begin(), s.end(), name) != s.end();
}

std::string SceneManager::FileOf(const std::string& name) const { return ContentRoot() + "/scenes/" + name + ".json"; }

bool SceneManager::LoadScene(const std::string& name) {
  auto op = LoadSceneAsync(name);
  while (pending_ == op && !op->failed && !op->isDone) EndFrame();
  return op->isDone && !op->failed;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& requested) {
  auto op = std::make_shared<SceneLoad>();
  op->scene = requested.empty() ? world_.activeSceneName() : requested;
  // Whoever asked for the replaced load still holds its SceneLoad and learns the outcome there.
  // Its half-built staging world is dropped below.
  if (pending_ && pending_ != op) {
    pending_->failed = true;
    pending_->error = "replaced by a load of \"" + op->scene + "\"";
  }
  pending_ = op;
  stage_ = Stage::Read;
  staging_.reset();
  staged_.clear();
  try {
    if (!HasScene(op->scene)) {
      Fail("no scene named \"" + op->scene + "\"");
      return op;
    }
  } catch (const ContentError& e) {
    // A broken registry makes HasScene throw; the caller gets a failed load instead of the
    // exception.
    Fail(e.what());
  }
  return op;
}

void SceneManager::Fail(const std::string& error) {
  log::Error("scene load failed: {}", error);
  if (pending_) {
    pending_->failed = true;
    pending_->error = error;
  }
  pending_.reset();
  staging_.reset();
  staged_.clear();
}

void SceneManager::EndFrame() {
  if (!pending_) return;
  try {
    switch (stage_) {
      case Stage::Read:
        document_ = ReadJsonFile(FileOf(pending_->scene));
        pending_->progress = 0.3f;
        stage_ = Stage::Build;
        return;
      case Stage::Build: {
        staging_ = std::make_unique<World>(WorldOptions{1, true});
        staged_ = BuildObjects(document_, FileOf(pending_->scene), *staging_);
        document_ = Json();
        pending_->progress = 0.6f;
        stage_ = Stage::Navigate;
        return;
      }
      case Stage::Navigate:
        // The navigation mesh is made here, under the loading bar, not on the scene's first frame (read
        // from the tiles the scene's generator baked beside it, when they fit the scene).
        NavMesh::Of(world_).Prepare(*staging_, pending_->scene, BakedNavMeshFile(FileOf(pending_->scene)));
        pending_->progress = 0.9f;
        stage_ = Stage::Wait;
        [[fallthrough]];
      case Stage::Wait:
        if (pending_->allowSceneActivation) Activate();
        return;
    }
  } catch (const ContentError& e) {
    Fail(e.what());
  }
}

void SceneManager::Activate() {
  std::shared_ptr<SceneLoad> op = pending_;
  std::vector<SceneObject*> staged = std::move(staged_);
  std::unique_ptr<World> staging = std::move(staging_);
  pending_.reset();
  world_.DestroySceneObjects();
  world_.SetActiveSceneName(op->scene);
  if (auto* nav = world_.FindService<NavMesh>()) nav->AdoptPrepared(op->scene);
  std::vector<const SceneObject*> originals(staged.begin(), staged.end());
  world_.CloneAll(originals);
  staging.reset();
  staged.clear();
  originals.clear();
#ifdef __GLIBC__
  // A load holds the old scene, the scene's document, its staging copy and the clones at once; freed,
  // that leaves holes all through the heap that the allocator keeps resident, and each load would add
  // its own. Giving the free pages back after each load keeps a session of many loads at one size.
  malloc_trim(0);
#endif
  op->progress = 1.0f;
  op->isDone = true;
  log::Info("scene \"{}\" is active", op->scene);
}

}  // namespace hc
