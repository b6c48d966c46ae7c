/*
 * Combines canvas group settings by walking from an object up through its parents, with one shared
 * walk behind all three queries.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"

namespace hc {

namespace {
template <class F>
void ForEachGroup(const SceneObject& o, F&& f) {
  for (const SceneObject* p = &o; p; p = p->parent()) {
    bool stop = false;
    for (CanvasGroup* g : p->GetBehaviours<CanvasGroup>()) {
      if (!g->enabled()) continue;
      f(*g);
      // The flag takes effect only after this object's groups are all visited, so others beside it
      // still count. A disabled group neither contributes nor stops the walk.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& o) {
  float a = 1;
  ForEachGroup(o, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
  return a;
}

bool CanvasGroup::InteractableAt(const SceneObject& o) {
  bool on = true;
  ForEachGroup(o, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& o) {
  bool on = true;
  ForEachGroup(o, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

HC_REGISTER_BEHAVIOUR(CanvasGroup);

}  // namespace hc
