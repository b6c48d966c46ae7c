// Writes the generated city: content/scenes/GameScene.json and content/templates/TrafficCars.json.
//   citygen [content-dir]
#include <cstdio>
#include <fstream>
#include <string>

#include "city_generator.h"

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
  bool ok = Write(content + "/scenes/GameScene.json", citygen::Dump(citygen::GenerateCity()));
  // The call stands before "&& ok", so this file is written even when the first failed.
  ok = Write(content + "/templates/TrafficCars.json", citygen::Dump(citygen::GenerateCarTemplates())) && ok;
  return ok ? 0 : 1;
}
