// The animation, sound and timeline content shipped with the game loads.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/animation_library.h"
#include "platform/audio/audio_clip.h"
#include "platform/cinematics/timeline.h"
#include "platform/content.h"

namespace hc {
namespace {

// Loads each shipped controller and timeline by its file name and reports each failure under that
// name, so one bad file does not hide the next.
TEST(ShippedContentTest, EveryControllerClipAndTimelineLoads) {
  std::string saved = ContentRoot();
  SetContentRoot(HEROCITY_CONTENT_DIR);
  // Empties the shared libraries so that nothing left by an earlier test stands in for a shipped
  // file.
  AnimationLibrary::Shared().Clear();
  AudioClipLibrary::Shared().Clear();
  TimelineLibrary::Shared().Clear();
  int n = 0;
  for (const char* folder : {"animators", "timelines"}) {
    std::filesystem::path dir = std::filesystem::path(HEROCITY_CONTENT_DIR) / folder;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      // The masks file lies among the controllers but is not one, so it is looked up through
      // FindMask below.
      if (e.path().extension() != ".json" || e.path().stem() == "masks") continue;
      std::string name = e.path().stem().string();
      if (std::string(folder) == "animators") EXPECT_NO_THROW(AnimationLibrary::Shared().Controller(name)) << name;
      else EXPECT_NO_THROW(TimelineLibrary::Shared().Get(name)) << name;
      ++n;
    }
  }
  // Guards against passing on nothing, since a missing folder is skipped above.
  EXPECT_GT(n, 0);
  EXPECT_TRUE(AnimationLibrary::Shared().FindMask("HulkUpperBody"));
  EXPECT_TRUE(AudioClipLibrary::Shared().Find("BG"));
  AnimationLibrary::Shared().Clear();
  AudioClipLibrary::Shared().Clear();
  TimelineLibrary::Shared().Clear();
  SetContentRoot(saved);
}

}  // namespace
}  // namespace hc
