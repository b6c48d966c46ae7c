// The settings panel's music and effects volumes, played as the player plays them: a press or a drag on a
// slider changes what is playing at once, the settings store keeps it, and the panel shows it again.
#include <gtest/gtest.h>

#include "core/audio_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/ui_scene_fixture.h"

namespace hc::test {
namespace {

const char* kPanel = "GameUI/Canvas/SettingPanel/";

class VolumeSettingsTest : public UiSceneTest {
 protected:
  std::string P(const std::string& p) { return kPanel + p; }
  // A point along a slider, from its left end (0) to its right (1).
  Vec2 Along(const std::string& slider, float t) {
    auto c = RectTransformUtility::GetWorldCorners(*At(P(slider)));
    return {c[0].x + (c[2].x - c[0].x) * t, (c[0].y + c[2].y) / 2};
  }
  SettingsStore& store() { return world.Service<Preferences>().store(); }
  void OpenSettings() {
    Tap("GameUI/Canvas/MainPanel/SettingBtn");
    DismissInterstitial();
    ASSERT_TRUE(Shown("GameUI/Canvas/SettingPanel"));
  }
};

TEST_F(VolumeSettingsTest, ThePlayerSetsTheVolumesAndTheStoreKeepsThem) {
  OpenGame();
  AudioManager* audio = AudioManager::Instance();
  ASSERT_TRUE(audio);
  OpenSettings();
  const std::string music = "MusicVolumeRow/MusicVolume", effects = "EffectsVolumeRow/EffectsVolume";
  EXPECT_FLOAT_EQ(Get<Slider>(P(music))->value, 1) << "full volume until the player says otherwise";
  EXPECT_EQ(Get<Text>(P("MusicVolumeRow/Value"))->text, "100%");

  // A press at three tenths of the music slider.
  TapAt(Along(music, 0.3f));
  EXPECT_NEAR(audio->musicVolume(), 0.3f, 0.02f);
  EXPECT_NEAR(audio->bgSource()->volume, 0.2f * audio->musicVolume(), 1e-4f) << "the music plays softer at once";
  EXPECT_EQ(Get<Text>(P("MusicVolumeRow/Value"))->text, "30%");
  ASSERT_TRUE(store().Find(AudioManager::kMusicVolumeKey));
  EXPECT_NEAR(std::stof(*store().Find(AudioManager::kMusicVolumeKey)), 0.3f, 0.02f);

  // A drag along the effects slider, from its right end to its middle.
  auto& in = world.Service<UIInput>();
  in.PointerDown(0, Along(effects, 0.95f));
  Frames(1);
  in.PointerMove(0, Along(effects, 0.7f));
  Frames(1);
  in.PointerMove(0, Along(effects, 0.5f));
  in.PointerUp(0, Along(effects, 0.5f));
  Frames(1);
  EXPECT_NEAR(audio->effectsVolume(), 0.5f, 0.02f);
  EXPECT_NEAR(audio->effectSource()->volume, audio->effectsVolume(), 1e-4f);
  EXPECT_NEAR(std::stof(*store().Find(AudioManager::kEffectsVolumeKey)), 0.5f, 0.02f);
  EXPECT_NEAR(audio->musicVolume(), 0.3f, 0.02f) << "the other volume stays";

  // A limited effect plays at its share of the effects volume.
  world.Service<AudioSystem>().silent()->ClearRecords();
  audio->AudioPlayerEffect(SoundType::Gatling, 2);
  ASSERT_FALSE(world.Service<AudioSystem>().silent()->played().empty());
  EXPECT_NEAR(world.Service<AudioSystem>().silent()->played().back().volume, 0.2f * 0.5f, 0.01f);

  // Closed and opened again, the panel shows what is kept.
  Tap(P("CloseBtn"));
  OpenSettings();
  EXPECT_NEAR(Get<Slider>(P(music))->value, 0.3f, 0.02f);
  EXPECT_NEAR(Get<Slider>(P(effects))->value, 0.5f, 0.02f);
  EXPECT_EQ(Get<Text>(P("EffectsVolumeRow/Value"))->text, "50%");
}

TEST_F(VolumeSettingsTest, AStoredVolumeIsReadBackAndABrokenOneIsNamed) {
  struct Case {
    const char* stored;  // null: nothing stored
    float read;
    bool warned;
  } cases[] = {{nullptr, 1, false}, {"0.25", 0.25f, false}, {"0", 0, false}, {"1", 1, false},
               {"loud", 1, true},   {"1.5", 1, true},       {"-0.1", 1, true}, {"nan", 1, true}, {"0.5x", 1, true}};
  for (const Case& c : cases) {
    MemorySettingsStore s;
    if (c.stored) s.SetString(AudioManager::kMusicVolumeKey, c.stored);
    LogCapture logs;
    EXPECT_FLOAT_EQ(AudioManager::StoredVolume(s, AudioManager::kMusicVolumeKey), c.read) << (c.stored ? c.stored : "none");
    EXPECT_EQ(logs.Contains(LogLevel::Warning, "\"musicVolume\""), c.warned) << (c.stored ? c.stored : "none");
  }
}

TEST_F(VolumeSettingsTest, TheGameStartsAtTheStoredVolumes) {
  store().SetString(AudioManager::kMusicVolumeKey, "0.5");
  store().SetString(AudioManager::kEffectsVolumeKey, "0.25");
  OpenGame();
  AudioManager* audio = AudioManager::Instance();
  ASSERT_TRUE(audio);
  EXPECT_FLOAT_EQ(audio->bgSource()->volume, 0.1f);
  EXPECT_FLOAT_EQ(audio->btnSource()->volume, 0.25f);
  OpenSettings();
  EXPECT_FLOAT_EQ(Get<Slider>(P("MusicVolumeRow/MusicVolume"))->value, 0.5f);
}

}  // namespace
}  // namespace hc::test
