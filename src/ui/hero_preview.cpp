/*
 * Finds the preview stand and image by name and switches them, doing nothing when they are absent.
 */
#include "ui/hero_preview.h"

#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

void SetPreview(World& world, std::initializer_list<std::pair<int, bool>> children) {
  SceneObject* stand = world.FindByName("CameraRoleTrans");
  if (!stand) return;
  for (auto [i, on] : children)
    if (SceneObject* c = stand->GetChild(static_cast<size_t>(i))) c->SetActive(on);
}

SceneObject* PreviewImage(const SceneObject& panel) {
  // The main panel holds the image as its own child; other panels reach it through their shared
  // parent, so they must be siblings of MainPanel.
  if (panel.name() == "MainPanel") return panel.Find("PlayerShow_RawImg");
  SceneObject* parent = panel.parent();
  return parent ? parent->Find("MainPanel/PlayerShow_RawImg") : nullptr;
}

void ShowPreviewImage(const SceneObject& panel, bool on) {
  if (SceneObject* img = PreviewImage(panel)) img->SetActive(on);
}

}  // namespace hc
