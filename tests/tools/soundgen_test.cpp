#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/audio/audio_clip.h"
#include "platform/content.h"
#include "sound_generator.h"

namespace hc {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kAudio = std::string(HEROCITY_CONTENT_DIR) + "/audio/";

// The checked-in sounds are the generator's output: run build/tools/soundgen/soundgen after changing it.
TEST(SoundGenerator, RegeneratingGivesTheCheckedInFiles) {
  for (const soundgen::ClipSpec& c : soundgen::Clips())
    EXPECT_TRUE(soundgen::EncodeWav(soundgen::Synthesize(c)) == ReadFile(kAudio + c.file))
        << "content/audio/" << c.file << " is not the generator's output";
  EXPECT_EQ(soundgen::ClipsJson(), ReadFile(kAudio + "clips.json"))
      << "content/audio/clips.json is not the generator's output";
}

// Each clip is as long as the clips file says (the silent backend and the mixer then agree on when a
// sound ends), loud enough to hear, never clipped, and a loop meets its own start without a click.
TEST(SoundGenerator, ClipsHaveTheirLengthAHeadroomAndCleanEnds) {
  for (const soundgen::ClipSpec& c : soundgen::Clips()) {
    SCOPED_TRACE(c.file);
    std::vector<float> s = soundgen::Synthesize(c);
    ASSERT_EQ(s.size(), static_cast<size_t>(std::lround(c.seconds * soundgen::kRate)));
    float peak = 0;
    float biggestStep = 0;
    double energy = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::fabs(s[i]));
      energy += double(s[i]) * s[i];
      if (i) biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
    }
    EXPECT_LE(peak, 0.9f) << "a clip keeps a little headroom";
    EXPECT_GT(std::sqrt(energy / double(s.size())), 0.03) << "too quiet to hear";
    if (c.loop)  // the step from its end to its start is no bigger than any the sound takes within itself
      EXPECT_LE(std::fabs(s.back() - s.front()), biggestStep) << "a loop clicks at its seam";
    else
      EXPECT_LT(std::fabs(s.back()), 0.01f) << "a clip ends on silence";
  }
}

TEST(SoundGenerator, EveryClipTheGameNamesHasAFileAndDistinctSound) {
  AudioClipLibrary lib;
  lib.Add(ReadJsonFile(kAudio + "clips.json"), kAudio + "clips.json", HEROCITY_CONTENT_DIR);
  std::vector<std::vector<float>> seen;
  for (const soundgen::ClipSpec& c : soundgen::Clips()) {
    AudioClipRef r = lib.Find(c.name);
    ASSERT_TRUE(r) << c.name;
    EXPECT_FALSE(r->file.empty()) << c.name;
    std::vector<float> s = soundgen::Synthesize(c);
    for (const auto& other : seen) EXPECT_NE(s, other) << c.name << " sounds like another clip";
    seen.push_back(std::move(s));
  }
}

}  // namespace
}  // namespace hc
