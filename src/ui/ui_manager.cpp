/*
 * Keeps the panels by scene and kind and fits them to the screen. InitPanel works out the scale,
 * AddPanel applies it to each panel it registers and hides the panel, and GetPanel looks one up
 * without showing it. InitPanel has to run first, because a later change of scaledo doesn't reach
 * panels already added.
 */
#include "ui/ui_manager.h"

#include "core/manager_vars.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/render/screen.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(UIManager);

void UIManager::InitPanel() {
  Screen& screen = world().Service<Screen>();
  scenceSizeNew = screen.size();
  Vec2 ref = ManagerVars::GetManagerVars().panelConfig.defcultScenePex;
  if (ref.x <= 0 || ref.y <= 0) {
    log::Error("Manager.json: panelConfig.defcultScenePex must be positive; panels keep their authored size");
    scaledo = {1, 1};
    return;
  }
  float screenAspect = scenceSizeNew.x / scenceSizeNew.y;
  float refAspect = ref.x / ref.y;
  // A screen wider than the reference is fitted by height: 1920x1080 against 800x600 gives 1080 /
  // 600 = 1.8, so a full-size panel is 1440 wide and fits. Fitting by width would give 2.4 and a
  // height of 1440, beyond the screen.
  if (screenAspect > refAspect) {
    float f = scenceSizeNew.y / ref.y;
    scaledo = {f, f};
  } else if (screenAspect < refAspect) {
    float f = scenceSizeNew.x / ref.x;
    scaledo = {f, f};
  } else {
    scaledo = {scenceSizeNew.x / ref.x, scenceSizeNew.y / ref.y};
  }
}

void UIManager::AddPanel(SceneKind scene, PanelType kind, SceneObject* root) {
  if (!root) return;
  auto& inner = panelDic[scene];
  // A filled slot keeps its first panel; the later one is neither scaled nor hidden.
  if (auto it = inner.find(kind); it != inner.end() && it->second) {
    log::Warning("All Panel IS FINISH LOAD");
    return;
  }
  Vec3 s = root->localScale();
  // A flat panel keeps a depth scale of 1: a zero would leave its transform without an inverse, and
  // touches are mapped into panels through that inverse.
  root->SetLocalScale({s.x * scaledo.x, s.y * scaledo.y, 1});
  inner[kind] = root->handle();
  root->SetActive(false);
}

SceneObject* UIManager::GetPanel(SceneKind scene, PanelType kind) {
  auto outer = panelDic.find(scene);
  if (outer == panelDic.end()) {
    log::Warning("This scence is not BeReading");
    return nullptr;
  }
  auto it = outer->second.find(kind);
  SceneObject* root = it == outer->second.end() ? nullptr : it->second.get();
  if (!root) {
    log::Warning("In[{}] Scence [{}]Not Be Load", NameOf(scene), NameOf(kind));
    return nullptr;
  }
  return root;
}

}  // namespace hc
