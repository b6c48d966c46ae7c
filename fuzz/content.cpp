// Scene and template content: any file is built or refused with a content error (never another
// exception, a crash or a stack overflow), and what was built writes out to a file that builds again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/content.h"
#include "platform/world.h"

namespace {
// Dormant worlds: content is read and built, but no behaviour of the game wakes.
hc::World& Staging() {
  static hc::World* world = new hc::World(hc::WorldOptions{1, true});
  return *world;
}

void Empty(hc::World& w) {
  std::vector<hc::SceneObject*> roots = w.roots();
  for (hc::SceneObject* r : roots) w.DestroyImmediate(r);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hc::fuzz::Quiet();
  // Files refer to the shipped templates by name.
  hc::Templates::Shared().EnsureLoaded();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  hc::World& world = Staging();
  try {
    hc::Json file = hc::ParseJson(text, "fuzz.json");
    std::vector<hc::SceneObject*> built = hc::BuildObjects(file, "fuzz.json", world);
    std::vector<const hc::SceneObject*> roots(built.begin(), built.end());
    hc::Json written = hc::WriteObjects(roots);
    Empty(world);
    try {
      hc::BuildObjects(written, "written.json", world);
    } catch (const hc::ContentError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      HC_FUZZ_CHECK(false, "written objects build again");
    }
  } catch (const hc::ContentError&) {
    // Refused with a message naming the file: what should happen to bad content.
  }
  Empty(world);
  return 0;
}
