/*
 * Drives the audio manager through a world whose audio output is a silent backend, so sounds can
 * be judged by their records and by the source objects under the manager. The fixture puts four
 * sound kinds into the shared configuration before it asks for the manager. The tests then play
 * sounds and advance world time by hand, because effects begin and end with ticks. Two views are
 * compared throughout: the number of limited effects sounding now, and the manager's own counter
 * for their group.
 */
#include <gtest/gtest.h>

#include "core/audio_manager.h"
#include "platform/audio/audio_system.h"
#include "small_config.h"

namespace hc::test {
namespace {

class AudioManagerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    for (const char* kind : {"BG", "BTN01", "加特林", "飞弹"}) {
      AudioInfo info;
      // Each string is both an enumerator's name and a clip's name, so one list gives the sound
      // kind and the clip to pair with it.
      for (const auto& e : EnumNames(SoundType{}))
        if (std::string(e.name) == kind) info.audioType = e.value;
      info.audioClip = AudioClipLibrary::Shared().Find(kind);
      ASSERT_TRUE(info.audioClip) << kind;
      vars().audioConFig.audioInfo.push_back(info);
    }
    // Fetched last, so the entries are already there when the manager is created and starts its
    // music.
    audio = AudioManager::Instance();
  }
  SilentAudioBackend& backend() { return *world.Service<AudioSystem>().silent(); }
  size_t Limited() const {
    size_t n = 0;
    // rfind with position 0 matches only at the start of the name, which makes this a prefix test.
    for (SceneObject* c : audio->object().children()) n += c->name().rfind("EquireMent_", 0) == 0;
    return n;
  }
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, CreationMakesTheThreeSourcesAndStartsTheMusic) {
  world.Tick(0.02f);
  EXPECT_NE(audio->object().Find("BgSource"), nullptr);
  EXPECT_NE(audio->object().Find("BtnSouces"), nullptr);
  EXPECT_NE(audio->object().Find("EffectSouces"), nullptr);
  EXPECT_TRUE(audio->bgSource()->isPlaying());
  EXPECT_TRUE(audio->bgSource()->loop);
  EXPECT_FLOAT_EQ(audio->bgSource()->volume, 0.2f);
}

TEST_F(AudioManagerTest, FourLimitedEffectsOfAGroupSoundAtOnce) {
  for (int i = 0; i < 5; ++i) audio->AudioPlayerEffect(SoundType::Gatling, 2);
  EXPECT_EQ(Limited(), 4u);
  EXPECT_EQ(audio->object().Find("EquireMent_3")->GetBehaviour<AudioSource>()->volume, 0.2f);
  // The counter rests at 1, so four accepted effects bring it to 5 and the fifth call is refused
  // without counting.
  EXPECT_EQ(audio->auList[2], 5);
  // Eleven ticks of 0.05 are 0.55 seconds, just past the half second an effect holds its place.
  for (int i = 0; i < 11; ++i) world.Tick(0.05f);
  EXPECT_EQ(Limited(), 0u);
  EXPECT_EQ(audio->auList[2], 1);
  for (int i = 0; i < 5; ++i) audio->AudioPlayerEffect(SoundType::Gatling, 2);
  EXPECT_EQ(Limited(), 4u);

  audio->AudioPlayerEffect(SoundType::Gatling, 7);  // a group that never sounds
  EXPECT_EQ(Limited(), 4u);
  for (int i = 0; i < 5; ++i) audio->AudioPlayerEffect(SoundType::Missile, 5);
  // The four Gatling effects still sound and all five missiles join them, so group 5 allows more
  // than group 2 does.
  EXPECT_EQ(Limited(), 9u);
}

TEST_F(AudioManagerTest, LimitedEffectsCutShortByDeactivationFreeTheirPlaces) {
  for (int i = 0; i < 4; ++i) audio->AudioPlayerEffect(SoundType::Gatling, 2);
  audio->object().SetActive(false);  // ends the manager's sequences before their half second is up
  audio->object().SetActive(true);
  world.Tick(0.02f);
  EXPECT_EQ(Limited(), 0u);
  // Were the counter left at 5, the four calls below would be refused.
  EXPECT_EQ(audio->auList[2], 1);
  for (int i = 0; i < 4; ++i) audio->AudioPlayerEffect(SoundType::Gatling, 2);
  EXPECT_EQ(Limited(), 4u);
}

TEST_F(AudioManagerTest, MutingSilencesTheFixedSourcesOnly) {
  audio->AudioMute(0);
  audio->PlayBtnAudio(SoundType::BTN01);
  audio->AudioPlayerEffect(SoundType::Gatling, 1);
  world.Tick(0.02f);
  // No real volume is negative, so a sound that was never recorded fails the checks below.
  float btn = -1, limited = -1;
  for (const PlayRecord& r : backend().played()) {
    if (r.clip == "BTN01") btn = r.volume;
    if (r.clip == "加特林") limited = r.volume;
  }
  EXPECT_FLOAT_EQ(btn, 0);
  EXPECT_FLOAT_EQ(limited, 0.2f);
  EXPECT_FLOAT_EQ(audio->bgSource()->volume, 0);
  // Music restarts at 0.2 whenever it is asked for, whatever the mute setting.
  audio->PlayBgAudio(SoundType::BG);
  EXPECT_FLOAT_EQ(audio->bgSource()->volume, 0.2f);
}

TEST_F(AudioManagerTest, AKindWithoutClipPlaysNothing) {
  world.Tick(0.02f);
  // Drops what the first tick recorded, such as the start of the music, so that anything found
  // later comes from the DIE call.
  backend().ClearRecords();
  audio->AudioPlayerEffect(SoundType::DIE);
  world.Tick(0.02f);
  EXPECT_TRUE(backend().played().empty());
}

// Rounds of gunfire reuse the sources of the limited effects that ended: the manager does not gain a child
// per sound, and each round's effects are named as new ones would be.
TEST_F(AudioManagerTest, LimitedEffectSourcesAreReusedRoundAfterRound) {
  world.Tick(0.02f);
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 4; ++i) audio->AudioPlayerEffect(SoundType::Gatling, 2);
    ASSERT_EQ(Limited(), 4u) << "round " << round;
    // The three fixed sources come first, so the limited effects are numbered 3 to 6 in every
    // round.
    for (int i = 3; i < 7; ++i) {
      SceneObject* e = audio->object().Find("EquireMent_" + std::to_string(i));
      ASSERT_NE(e, nullptr) << "round " << round << " effect " << i;
    }
    for (int i = 0; i < 11; ++i) world.Tick(0.05f);
    ASSERT_EQ(Limited(), 0u);
  }
  EXPECT_EQ(audio->object().childCount(), 3u + 4u) << "three fixed sources and four kept for reuse";
  EXPECT_EQ(audio->auList[2], 1);
}

}  // namespace
}  // namespace hc::test
