#pragma once
// The registry of the running scene's panels, by scene kind and panel kind. It belongs to its scene (a new
// one comes with every scene), measures the screen when it is created and scales each panel it registers
// so that a panel authored for the reference resolution fills the screen.
#include <map>

#include "core/scene_singleton.h"
#include "core/panel_types.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

class UIManager : public SceneSingleton<UIManager> {
 public:
  std::map<SceneKind, std::map<PanelType, ObjectRef>> panelDic;
  Vec2 scenceSizeNew{0, 0};
  HC_FIELDS_BASE(UIManager, SceneSingleton<UIManager>)

  // Creation: measure the screen. The manager is the scene's own; it does not outlive it.
  void Awake() override { InitPanel(); }

  void InitPanel();
  void AddPanel(SceneKind scene, PanelType kind, SceneObject* root);
  // The panel's root, or null with a warning naming what is missing.
  SceneObject* GetPanel(SceneKind scene, PanelType kind);
  Vec2 scale() const { return scaledo; }

 private:
  Vec2 scaledo{1, 1};
};

}  // namespace hc
