#pragma once
// Baking the generated city's navigation mesh: the scene text is built as the game's loader builds it
// (templates included) and its mesh written as the bytes of a baked file (platform/nav/nav_mesh.h).
#include <string>

namespace citygen {

// The baked mesh of the scene `sceneText` (the file `fileName` holds); empty when nothing is walkable.
// Throws hc::ContentError on bad content.
std::string BakeNavMesh(const std::string& sceneText, const std::string& fileName);

}  // namespace citygen
