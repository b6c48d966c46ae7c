/*
 * Checks sound playback from the AudioSource behaviour down to the sample mixer. The fixture
 * registers clips by length alone and uses the world's silent backend, which makes no sound but
 * records what was played and tracks live voices, so tests tick the world and then read Played()
 * or ask about a voice. The later tests need no world: they call the clip library, the mixer, the
 * sound synthesis and the SDL backend directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioClipLibrary::Shared().Clear();
    // Lengths are enough here, since they decide when a sound ends; no clip needs a sound file.
    AudioClipLibrary::Shared().Add(Json::parse(R"({"clips": {
        "BG": {"length": 30}, "加特林": {"length": 0.4}, "攻击": {"length": 1.0}}})"),
                                   "clips (test)");
    audio = &world.Service<AudioSystem>();
    // Played() reads through this pointer, so the tests depend on the silent backend being the one
    // in use.
    ASSERT_TRUE(audio->silent());
  }
  void TearDown() override { AudioClipLibrary::Shared().Clear(); }
  AudioClipRef Clip(const char* n) { return AudioClipLibrary::Shared().Find(n); }
  const std::vector<PlayRecord>& Played() { return audio->silent()->played(); }

  World world;
  AudioSystem* audio = nullptr;
};

TEST_F(AudioTest, PlayAndOneShotsAreRecordedWithSourceTimeAndVolume) {
  SceneObject* o = world.CreateObject("EffectSouces");
  auto* src = o->AddBehaviour<AudioSource>();
  // Switched off before the first tick, so only the calls below are recorded.
  src->playOnAwake = false;
  src->volume = 0.5f;
  world.Tick(0.25f);
  src->clip = Clip("BG");
  src->loop = true;
  src->Play();
  src->PlayOneShot(Clip("加特林"), 0.4f);
  ASSERT_EQ(Played().size(), 2u);
  // This refers into the backend's own vector, so no further sound may be played while it is in
  // use: growth could move the records.
  const PlayRecord& music = Played()[0];
  EXPECT_EQ(music.clip, "BG");
  EXPECT_EQ(music.source, "EffectSouces");
  // One tick of 0.25 s has run before Play.
  EXPECT_DOUBLE_EQ(music.gameTime, 0.25);
  EXPECT_FALSE(music.oneShot);
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
  EXPECT_TRUE(Played()[1].oneShot);
  EXPECT_FLOAT_EQ(Played()[1].volume, 0.2f) << "source volume times the one-shot's scale";
  EXPECT_EQ(src->clip.get(), Clip("BG").get()) << "a one-shot leaves the current clip alone";

  // Volume changes reach sounds already playing, the one-shot keeping its scale.
  src->volume = 1;
  world.Tick(0.1f);
  EXPECT_FLOAT_EQ(audio->silent()->VolumeOf(music.voice), 1.0f);
  // The one-shot's scale outlives the change: 1 times 0.4, where it was 0.5 times 0.4 before.
  EXPECT_FLOAT_EQ(audio->silent()->VolumeOf(Played()[1].voice), 0.4f);
  src->mute = true;
  world.Tick(0.1f);
  EXPECT_FLOAT_EQ(audio->silent()->VolumeOf(music.voice), 0.0f);
}

TEST_F(AudioTest, SoundsEndByRealTimeAndStopWithTheirSource) {
  SceneObject* o = world.CreateObject("S");
  auto* src = o->AddBehaviour<AudioSource>();
  src->clip = Clip("攻击");  // 1 s, not looping
  src->Play();
  world.SetTimeScale(0);  // a paused game still plays its sounds out
  // Three ticks make 0.75 s of the 1 s clip; the fourth reaches its end although game time has not
  // moved.
  for (int i = 0; i < 3; ++i) world.Tick(0.25f);
  EXPECT_TRUE(src->isPlaying());
  world.Tick(0.25f);
  EXPECT_FALSE(src->isPlaying());

  src->Play();
  // BG lasts 30 s, so neither here nor after the tick below can it have ended by itself; silence
  // must come from Stop or Destroy.
  src->PlayOneShot(Clip("BG"));
  EXPECT_EQ(audio->silent()->liveVoices(), 2u);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(audio->silent()->liveVoices(), 0u) << "Stop silences the one-shots too";

  src->Play();
  src->PlayOneShot(Clip("BG"));
  world.Destroy(o);
  world.Tick(0.1f);
  EXPECT_EQ(audio->silent()->liveVoices(), 0u) << "a destroyed source cuts its sounds off";
}

// An hour of siege asks for hundreds of thousands of sounds: the records keep the latest, not all, and the
// voices they name still answer.
TEST_F(AudioTest, RecordsKeepTheLatestSoundsNotEveryOne) {
  SceneObject* o = world.CreateObject("Gun");
  auto* src = o->AddBehaviour<AudioSource>();
  src->playOnAwake = false;
  world.Tick(0.02f);
  // Half the limit is the least that must remain after old records are dropped, so the count may
  // move between kKept and kKeptRecords.
  constexpr size_t kKept = SilentAudioBackend::kKeptRecords / 2;
  size_t most = 0;
  // Enough sounds to pass the limit more than twice, and 7 more so that the total is no multiple
  // of kKept. The changing volume marks each sound so it can be recognised later.
  for (size_t i = 0; i < 5 * kKept + 7; ++i) {
    src->PlayOneShot(Clip("加特林"), float(i % 100) / 100);
    most = std::max(most, Played().size());
  }
  EXPECT_LE(most, SilentAudioBackend::kKeptRecords);
  ASSERT_GE(Played().size(), kKept);
  // Oldest first, the newest last, none lost in between.
  const size_t n = Played().size();
  // Record k of the n kept is sound number total - n + k, so the last one is 5 * kKept + 6, the
  // final value of i.
  for (size_t k = 0; k < n; ++k)
    ASSERT_FLOAT_EQ(Played()[k].volume, float((5 * kKept + 7 - n + k) % 100) / 100) << k;
  EXPECT_FLOAT_EQ(audio->silent()->VolumeOf(Played().back().voice), float((5 * kKept + 6) % 100) / 100);
}

TEST_F(AudioTest, PlayOnAwakeFromContentAndNoClipPlaysNothing) {
  auto roots = BuildObjects(Json::parse(R"({"objects": [
      {"name": "BgSource", "behaviours": [{"type": "AudioSource", "fields": {"clip": "BG", "loop": true, "volume": 0.2}}]},
      {"name": "Quiet", "behaviours": [{"type": "AudioSource", "fields": {"clip": null}}]}]})"),
                            "scene.json", world);
  // The content does not mention playOnAwake, so this also shows that it is on by default. No tick
  // is needed, and the source without a clip adds no record.
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].source, "BgSource");
  EXPECT_FLOAT_EQ(Played()[0].volume, 0.2f);
  auto* quiet = roots[1]->GetBehaviour<AudioSource>();
  quiet->Play();
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_EQ(Played().size(), 1u);

  // Deactivated and activated again: a play-on-awake source starts over.
  roots[0]->SetActive(false);
  EXPECT_FALSE(roots[0]->GetBehaviour<AudioSource>()->isPlaying());
  roots[0]->SetActive(true);
  // The restart is a second sound with its own record, not the first one resumed.
  EXPECT_EQ(Played().size(), 2u);

  try {
    BuildObjects(Json::parse(R"({"objects": [{"name": "X", "behaviours": [{"type": "AudioSource", "fields": {"clip": "Nope"}}]}]})"),
                 "level.json", world);
    ADD_FAILURE();
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("level.json"), std::string::npos) << m;
    EXPECT_NE(m.find("AudioSource.clip"), std::string::npos) << m;
  }
}

TEST(AudioClipLibraryTest, BadClipFilesNameFileAndField) {
  struct Case {
    const char* json;
    const char* field;
  };
  // Covers a missing and a negative length, a sound file that does not exist, a misspelt field and
  // a file without its "clips" table.
  const Case cases[] = {
      {R"({"clips": {"A": {}}})", "clips.A.length"},
      {R"({"clips": {"A": {"length": -1}}})", "clips.A.length"},
      {R"({"clips": {"A": {"length": 1, "file": "nowhere/a.wav"}}})", "clips.A.file"},
      {R"({"clips": {"A": {"length": 1, "lenght": 2}}})", "clips.A.lenght"},
      {R"({"clip": {}})", "clips"},
  };
  for (const Case& c : cases) {
    // A new library for each case, so the lookup at the end can only see what this one Add left
    // behind.
    AudioClipLibrary lib;
    try {
      lib.Add(Json::parse(c.json), "clips.json", "/nonexistent");
      ADD_FAILURE() << c.json;
    } catch (const ContentError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(std::string("clips.json: field \"") + c.field + "\""), std::string::npos) << m;
    }
    // This matters most for the misspelt field, where clip A has a valid length and could have
    // been added before the error.
    EXPECT_FALSE(lib.Find("A")) << "a bad file adds nothing";
  }
}

TEST(MixerTest, VoicesAddUpLoopAndEnd) {
  auto one = std::make_shared<PcmBuffer>();
  // Samples are interleaved left and right, so 8 of them make 4 frames, and out[8] below is the
  // left sample of frame 4.
  one->samples.assign(8, 0.25f);  // 4 frames
  Mixer m;
  uint64_t a = m.Add(one, 1.0f, false);
  uint64_t b = m.Add(one, 0.5f, true);
  float out[12];
  m.Mix(out, 6);
  // Both voices add up: 0.25 * 1 + 0.25 * 0.5 = 0.375.
  EXPECT_FLOAT_EQ(out[0], 0.375f);
  EXPECT_FLOAT_EQ(out[8], 0.125f) << "frame 4: the one-shot has ended, the loop wrapped";
  EXPECT_FALSE(m.IsPlaying(a));
  EXPECT_TRUE(m.IsPlaying(b));
  // Without the limiter the loop alone would reach 8 * 0.25 = 2.
  m.SetVolume(b, 8);
  m.Mix(out, 1);
  EXPECT_FLOAT_EQ(out[0], Limiter::kCeiling) << "limited to the ceiling, never past it";
}

TEST(MixerTest, SynthesisedSoundsAreShortDistinctAndRepeatable) {
  PcmBuffer a = SynthesizeClipSound("加特林", 0.4f, 8000);
  PcmBuffer b = SynthesizeClipSound("飞弹", 0.4f, 8000);
  // The sound follows from the clip's name, so the same call must give the same samples and
  // another name different ones.
  EXPECT_EQ(a.samples, SynthesizeClipSound("加特林", 0.4f, 8000).samples);
  EXPECT_NE(a.samples, b.samples);
  // 0.4 s at 8000 frames a second.
  EXPECT_EQ(a.frames(), 3200u);
  // In full, 60 s would be 480000 frames; the buffer is held to 2 s at most.
  EXPECT_LE(SynthesizeClipSound("BG", 60, 8000).frames(), 16000u) << "a long clip repeats a short burst";
  float peak = 0;
  for (float s : a.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.05f);
  EXPECT_LE(peak, 1.0f);
}

TEST(SdlAudioTest, OpensTheDummyDeviceWhenSdlIsBuiltIn) {
  if (!SdlAudioAvailable()) GTEST_SKIP() << "built without SDL2";
  // Must be set before the backend opens, as SDL picks its driver then. The dummy driver needs no
  // sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto backend = OpenSdlAudioBackend(&error);
  if (!backend) GTEST_SKIP() << "no audio device: " << error;
  auto clip = std::make_shared<AudioClip>(AudioClip{"测试", 0.2f, ""});
  VoiceId v = backend->Play({clip, 1, "S", false, true, 1.0f, 0, 0});
  EXPECT_NE(v, 0u);
  EXPECT_TRUE(backend->IsPlaying(v));
  backend->Stop(v);
  EXPECT_FALSE(backend->IsPlaying(v));
}

}  // namespace
}  // namespace hc
