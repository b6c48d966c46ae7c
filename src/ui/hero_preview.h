#pragma once
// The menu's 3D hero preview: the stand "CameraRoleTrans" (child i shows hero i) and the image
// "MainPanel/PlayerShow_RawImg" through which the menu shows it. Several menu panels switch them.
#include <initializer_list>
#include <utility>

namespace hc {

class World;
class SceneObject;

// Switches preview children on or off by index; a missing stand or child is skipped.
void SetPreview(World& world, std::initializer_list<std::pair<int, bool>> children);
// The preview image, found from a panel through its canvas ("MainPanel/PlayerShow_RawImg" beside it).
SceneObject* PreviewImage(const SceneObject& panel);
void ShowPreviewImage(const SceneObject& panel, bool on);

}  // namespace hc
