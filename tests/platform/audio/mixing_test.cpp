// The software mixer behind --record-audio and the device: where sounds are heard from, the limiter that
// keeps any pile of sounds from clipping, and the WAV files it reads and writes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/limiter.h"
#include "platform/audio/mixing_audio_backend.h"
#include "platform/audio/spatial.h"
#include "platform/audio/wav_file.h"
#include "platform/content.h"
#include "platform/world.h"

namespace hc {
namespace {

TEST(SpatialGains, SidesDistanceAndTheMiddle) {
  // The listener is a position and the direction of its right ear, so here +x is right and +z is
  // ahead.
  const Listener at0{{0, 0, 0}, {1, 0, 0}};
  struct Case {
    Vec3 where;
    float left, right;  // expected, within 0.02
  } cases[] = {
      {{0, 0, 0}, 1, 1},                                  // at the listener: both ears, full
      {{0, 0, 10}, 1, 1},                                 // ahead, inside the near ring
      {{kNearDistance * 2, 0, 0}, 0.5f * 0.166f, 0.5f},    // far right: softened by half, mostly right
      {{-kNearDistance * 2, 0, 0}, 0.5f, 0.5f * 0.166f},   // far left, the mirror
      {{0, 0, kNearDistance * 4}, 0.25f, 0.25f},          // ahead and far: centred, a quarter
      {{0, 0, kFarDistance + 1}, 0, 0},                   // out of reach
  };
  // The distance gain in the table is the near distance over the real one: twice as far gives 0.5
  // and four times as far 0.25. For a sound fully to one side, the far ear gets about a sixth of
  // the near ear's gain.
  for (const Case& c : cases) {
    StereoGains g = SpatialGains(at0, c.where);
    EXPECT_NEAR(g.left, c.left, 0.02f) << c.where.x << "," << c.where.z;
    EXPECT_NEAR(g.right, c.right, 0.02f) << c.where.x << "," << c.where.z;
  }
  // A broken listener or place gives silence or the middle, never NaN.
  StereoGains bad = SpatialGains({{0, 0, 0}, {0, 0, 0}}, {NAN, 0, 0});
  // NaN equals nothing, not even itself, so this check would also fail if NaN came through.
  EXPECT_EQ(bad.left, 0);
  StereoGains noRight = SpatialGains({{0, 0, 0}, {0, 0, 0}}, {30, 0, 0});
  // Without a direction for the right ear there is no side to favour, so both ears get the same
  // gain.
  EXPECT_FLOAT_EQ(noRight.left, noRight.right);
}

TEST(LimiterTest, QuietSoundsPassAndAPileOfLoudOnesNeverClips) {
  auto loud = std::make_shared<PcmBuffer>();
  // A tenth of a second at 44100, with the right channel the mirror image of the left.
  for (int i = 0; i < 4410; ++i) {
    float v = 0.9f * std::sin(float(i) * 0.07f);
    loud->samples.push_back(v), loud->samples.push_back(-v);
  }
  Mixer m;
  m.SetRate(44100);
  m.Add(loud, 0.5f, false);
  std::vector<float> out(200 * 2);
  m.Mix(out.data(), 200);
  // Sample 100 is the left channel of frame 50. At half volume the peak is at most 0.45, which the
  // limiter has to leave untouched.
  EXPECT_FLOAT_EQ(out[100], loud->samples[100] * 0.5f) << "under the ceiling nothing changes";
  // Twenty copies in step would peak near 20 * 0.9 = 18 without the limiter.
  for (int i = 0; i < 20; ++i) m.Add(loud, 1.0f, false);
  float peak = 0;
  std::vector<float> all(4410 * 2);
  // As long as the clip itself, so every voice in the pile has ended when this returns and the
  // next mix is silence.
  m.Mix(all.data(), 4410);
  for (float v : all) peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, Limiter::kCeiling);
  EXPECT_GT(peak, 0.8f) << "turned down, not silenced";
  // A second after the pile ends the gain is back: a quiet sound is heard at its own level again.
  std::vector<float> quiet(44100 * 2);
  m.Mix(quiet.data(), 44100);
  m.Add(loud, 0.5f, false);
  m.Mix(out.data(), 200);
  // The tolerance is one percent of the sample, as the gain may still be creeping back to 1.
  EXPECT_NEAR(out[100], loud->samples[100] * 0.5f, 0.01f * std::fabs(loud->samples[100]));
}

TEST(WavFile, WhatIsWrittenReadsBackAndBrokenFilesAreNamed) {
  const std::string path = ::testing::TempDir() + "/herocity-wav-test.wav";
  std::vector<float> stereo;
  // 2205 frames, a tenth of a second at 22050. The right channel is a constant, so swapped
  // channels would show up in the comparison.
  for (int i = 0; i < 2205; ++i) stereo.push_back(0.5f * std::sin(float(i) * 0.1f)), stereo.push_back(-0.25f);
  std::string error;
  ASSERT_TRUE(WriteWavFile(path, stereo, 22050, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  PcmBuffer back;
  ASSERT_TRUE(DecodeWav(bytes.str(), 22050, back, &error)) << error;
  ASSERT_EQ(back.samples.size(), stereo.size());
  // The step of 97 is odd, so the samples checked alternate between left and right.
  for (size_t i = 0; i < stereo.size(); i += 97) EXPECT_NEAR(back.samples[i], stereo[i], 1e-4f);
  PcmBuffer twice;
  ASSERT_TRUE(DecodeWav(bytes.str(), 44100, twice, &error));
  // The same tenth of a second at twice the rate takes twice the frames: 2 * 2205 = 4410.
  EXPECT_EQ(twice.frames(), 4410u) << "resampled to the mixer's rate";

  // The second case cuts a good file after 60 bytes, so its data is shorter than its header says.
  // The third is given its length of 12, since the text would otherwise end at the first zero
  // byte.
  struct Case {
    std::string bytes;
    const char* says;
  } cases[] = {
      {"not a wav", "no RIFF/WAVE header"},
      {bytes.str().substr(0, 60), "runs past the end"},
      {std::string("RIFF\0\0\0\0WAVE", 12), "expected 1 or 2 channels"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeWav(c.bytes, 22050, back, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // The writer does not create missing folders; it fails and says so.
  EXPECT_FALSE(WriteWavFile(::testing::TempDir() + "/no-such-folder/x.wav", stereo, 22050, &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  std::filesystem::remove(path);
}

// Every shipped clip reads as the mixer's sound, at its length.
TEST(WavFile, TheShippedClipsDecode) {
  AudioClipLibrary lib;
  const std::string clips = std::string(HEROCITY_CONTENT_DIR) + "/audio/clips.json";
  lib.Add(ReadJsonFile(clips), clips, HEROCITY_CONTENT_DIR);
  for (const char* name : {"BG", "加特林", "飞弹爆炸", "BTN01"}) {
    AudioClipRef c = lib.Find(name);
    ASSERT_TRUE(c) << name;
    auto pcm = ClipPcm(*c.get(), MixingAudioBackend::kRate);
    // Converted to seconds first, so the check holds whatever kRate is; a clip may be off by a
    // millisecond.
    EXPECT_NEAR(double(pcm->frames()) / MixingAudioBackend::kRate, c->length, 0.001) << name;
  }
}

class MixingBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioClipLibrary::Shared().Clear();
    // Neither clip names a sound file, so what the mixer plays has to be made from the name and
    // length.
    AudioClipLibrary::Shared().Add(Json::parse(R"({"clips": {"Beep": {"length": 0.5}, "Hum": {"length": 1}}})"),
                                   "clips (test)");
    audio = &world.Service<AudioSystem>();
  }
  void TearDown() override { AudioClipLibrary::Shared().Clear(); }
  World world;
  AudioSystem* audio = nullptr;
};

TEST_F(MixingBackendTest, RecordsInStepWithRealTimeAndPansPlacedSounds) {
  SceneObject* o = world.CreateObject("Gun");
  // The callback sets the field while the source is being added, so it cannot start playing by
  // itself first.
  auto* src = o->AddBehaviour<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
  // This replaces the backend with the software mixer, so anything that belongs to the backend
  // must be fetched after this call.
  audio->StartRecording(10);
  ASSERT_TRUE(audio->silent()) << "the software mixer keeps the silent backend's records";
  EXPECT_STREQ(audio->backend().name(), "software mixer");
  // SetListener is called on the mixer's own type, so the backend has to be cast to it first.
  auto* mixing = dynamic_cast<MixingAudioBackend*>(&audio->backend());
  ASSERT_TRUE(mixing);
  // With the right ear towards +x, the sound placed at x = 40 below is directly to the right.
  mixing->SetListener({{0, 0, 0}, {1, 0, 0}});
  world.Tick(0.1f);
  src->PlayOneShotAt(AudioClipLibrary::Shared().Find("Beep"), {40, 0, 0});  // well off to the right
  // Together with the tick before the shot this makes ten ticks of 0.1 s, the one second checked
  // below.
  for (int i = 0; i < 9; ++i) world.Tick(0.1f);
  std::vector<float> rec;
  int rate = 0;
  ASSERT_TRUE(audio->TakeRecording(rec, rate));
  EXPECT_EQ(rate, MixingAudioBackend::kRate);
  EXPECT_NEAR(double(rec.size() / 2) / rate, 1.0, 0.01) << "a second of real time, a second of sound";
  double left = 0, right = 0;
  // Even samples are the left ear and odd ones the right. The sums cover the whole recording, so
  // the silence around the beep does no harm.
  for (size_t i = 0; i < rec.size(); i += 2) left += std::fabs(rec[i]), right += std::fabs(rec[i + 1]);
  EXPECT_GT(right, 0);
  // For a sound fully to one side the ratio is about 6, so a factor of 3 leaves room and still
  // rules out a centred sound.
  EXPECT_GT(right, left * 3) << "heard from the right";
  EXPECT_EQ(audio->silent()->played().size(), 1u);
  // Beep lasts 0.5 s and was started 0.9 s ago.
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(MixingBackendTest, TheMusicGoesOnWhenTheBackendChanges) {
  SceneObject* o = world.CreateObject("Music");
  auto* src = o->AddBehaviour<AudioSource>([](AudioSource& s) {
    s.playOnAwake = false;
    s.loop = true;
  });
  src->clip = AudioClipLibrary::Shared().Find("Hum");
  // Started on the backend the world begins with, before there is any mixer, so the switch below
  // has a playing loop to carry over.
  src->Play();
  world.Tick(0.1f);
  audio->StartRecording(5);
  EXPECT_TRUE(src->isPlaying()) << "the loop was started again on the mixer";
  for (int i = 0; i < 5; ++i) world.Tick(0.1f);
  std::vector<float> rec;
  int rate = 0;
  ASSERT_TRUE(audio->TakeRecording(rec, rate));
  float peak = 0;
  for (float v : rec) peak = std::max(peak, std::fabs(v));
  // isPlaying alone could be true of a silent voice; this shows that the loop really reached the
  // recording.
  EXPECT_GT(peak, 0.01f);
}

}  // namespace
}  // namespace hc
