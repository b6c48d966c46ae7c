#pragma once
// The one way between scenes: shows the loading overlay, loads the target scene in the background with its
// activation held back, walks the bar up one percent per frame towards the real progress and lets the new
// scene in only once the bar is full. It survives scene changes; the loader a new scene brings along is
// dropped as a duplicate, so the survivor clears its overlay once the new scene is active.
#include <memory>
#include <string>

#include "core/scene_singleton.h"
#include "platform/scene_manager.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hc {

class SceneLoader : public SceneSingleton<SceneLoader> {
 public:
  Handle<Slider> slider;
  Handle<Text> sliderText;
  HC_FIELDS_BASE(SceneLoader, SceneSingleton<SceneLoader>, slider, sliderText)
  HC_CONTENT_KEY("OrvelLoadScene")

  void Awake() override;
  // Starts loading the named scene; an empty name reloads the active one. A request while a load is under
  // way is ignored: the first one decides where the player goes.
  void LoadSync(const std::string& targetScene);

  int currentProgress() const { return currentProgress_; }
  int targetProgress() const { return targetProgress_; }
  bool loading() const { return loading_; }

 private:
  Sequence LoadSequence(std::string name);
  Sequence BarWalk();
  void SetOverlay(bool shown);

  int currentProgress_ = 0;
  int targetProgress_ = 0;
  bool loading_ = false;
};

}  // namespace hc
