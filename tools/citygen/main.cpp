// Writes the generated city: content/scenes/GameScene.json, its navigation mesh baked beside it
// (GameScene.navmesh) and content/templates/TrafficCars.json.
//   citygen [content-dir]
#include <cstdio>
#include <fstream>
#include <string>

#include "city_bake.h"
#include "city_generator.h"
#include "platform/content.h"
#include "platform/nav/nav_mesh.h"
#include "platform/world.h"

namespace {
// The stream is closed before it is tested, because buffered text may only reach the disk at the
// close. A failed open, write or flush all end as false here.
bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "citygen: could not write %s\n", path.c_str());
    return false;
  }
  std::printf("citygen: wrote %s (%zu bytes)\n", path.c_str(), text.size());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::string content = argc > 1 ? argv[1] : HEROCITY_CONTENT_DIR;
  hc::SetContentRoot(content);
  std::string scene = content + "/scenes/GameScene.json";
  std::string cars = citygen::Dump(citygen::GenerateCarTemplates());
  bool ok = Write(content + "/templates/TrafficCars.json", cars);
  std::string city = citygen::Dump(citygen::GenerateCity());
  ok = Write(scene, city) && ok;
  try {
    // The mesh is baked from the scene as the game loads it: the written text, with the templates.
    std::string navmesh = citygen::BakeNavMesh(city, scene);
    if (navmesh.empty()) {
      std::fprintf(stderr, "citygen: the city has nothing walkable\n");
      return 1;
    }
    ok = Write(hc::BakedNavMeshFile(scene), navmesh) && ok;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "citygen: %s\n", e.what());
    return 1;
  }
  return ok ? 0 : 1;
}
