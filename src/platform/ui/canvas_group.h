#pragma once
// Canvas groups: opacity, interactability and touch blocking for a whole UI subtree. Each setting combines
// with the groups above it (alpha multiplies; interactable and blocksRaycasts must hold all the way up),
// up to a group that ignores its parents. A disabled group counts as absent.
#include "platform/behaviour.h"

namespace hc {

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  HC_FIELDS(CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups)

  // The combined settings for an object (1 / true / true without groups).
  static float AlphaAt(const SceneObject& o);
  static bool InteractableAt(const SceneObject& o);
  static bool BlocksRaycastsAt(const SceneObject& o);
};

}  // namespace hc
