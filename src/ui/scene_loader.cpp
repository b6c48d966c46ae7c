/*
 * Runs one scene load at a time as a coroutine behind an overlay with a progress bar. LoadSync
 * resets the counters and starts LoadSequence, which polls the load and waits on BarWalk to raise
 * the shown percent to the real one. The loading_ flag turns away further requests and is cleared
 * on failure as well as on success.
 */
#include "ui/scene_loader.h"

#include "core/manager_vars.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SceneLoader);

void SceneLoader::Awake() {
  SceneSingleton<SceneLoader>::Awake();
  // A duplicate is not the registered instance, so it leaves the version text alone.
  if (Registered() != this) return;
  if (SceneObject* v = object().Find("VersionText"))
    if (Text* t = v->GetBehaviour<Text>()) t->SetText(ManagerVars::GetManagerVars().gameDefaultConfig.version);
}

void SceneLoader::SetOverlay(bool shown) {
  if (CanvasGroup* g = object().GetBehaviour<CanvasGroup>()) {
    g->alpha = shown ? 1.0f : 0.0f;
    g->blocksRaycasts = shown;  // the finished overlay must not swallow the new scene's touches
  }
}

void SceneLoader::LoadSync(const std::string& targetScene) {
  if (loading_) {
    log::Warning("OrvelLoadScene: already loading; \"{}\" is ignored", targetScene);
    return;
  }
  currentProgress_ = 0;
  targetProgress_ = 0;
  SetOverlay(true);
  StartSequence(LoadSequence(targetScene));
}

// The name is taken by value because the coroutine can outlive the caller's string.
Sequence SceneLoader::LoadSequence(std::string name) {
  loading_ = true;
  SceneManager& scenes = world().Service<SceneManager>();
  if (name.empty()) name = world().activeSceneName();
  std::shared_ptr<SceneLoad> op = scenes.LoadSceneAsync(name);
  op->allowSceneActivation = false;
  for (;;) {
    if (op->failed) {
      // The old scene stays; so must its touches.
      SetOverlay(false);
      loading_ = false;
      co_return;
    }
    // Progress from 0.9 up counts as complete: 0.5 gives 50, 0.9 gives 100.
    targetProgress_ = op->progress < 0.9f ? static_cast<int>(op->progress * 100) : 100;
    // Both branches suspend; without the wait in the second, the loop would spin within one frame
    // whenever the bar had caught up.
    if (currentProgress_ < targetProgress_) co_await BarWalk();
    else co_await EndOfFrame();
    if (targetProgress_ == 100) break;
  }
  op->allowSceneActivation = true;
  while (!op->isDone && !op->failed) co_await NextFrame();
  SetOverlay(false);
  loading_ = false;
}

Sequence SceneLoader::BarWalk() {
  while (currentProgress_ < targetProgress_) {
    co_await EndOfFrame();
    currentProgress_ += 1;
    if (Slider* s = slider.get()) s->SetValue(currentProgress_ / 100.0f);
    if (Text* t = sliderText.get()) t->SetText(std::to_string(currentProgress_) + "%");
  }
}

}  // namespace hc
