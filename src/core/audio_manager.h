#pragma once
// Plays the game's sounds by kind: music on a looping source, button clicks and one-shot effects on two
// more, and "limited" effects that each get a short-lived source of their own, at most a few per group at
// once so a burst of gunfire does not pile up; their sources are reused. It survives scene loads.
#include <map>
#include <optional>
#include <vector>

#include "core/scene_singleton.h"
#include "core/tool_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/settings_store.h"
#include "platform/handle.h"

namespace hc {

class AudioManager : public SceneSingleton<AudioManager> {
 public:
  // Per sound group: limited effects now sounding, plus one.
  std::map<int, int> auList;
  HC_FIELDS_BASE(AudioManager, SceneSingleton<AudioManager>)

  static constexpr float kLimitedSeconds = 0.5f;
  // One-shots on the fixed sources sit in the mix beside the limited effects (played at 0.2) and the music
  // (0.2): a blast or a coin a little above a single shot, a click under them all.
  static constexpr float kEffectScale = 0.25f;
  static constexpr float kButtonScale = 0.5f;

  // Base step, then the three fixed sources and the music.
  void Awake() override;

  void PlayBgAudio(SoundType type);
  void PlayBtnAudio(SoundType type);
  void AudioPlayerEffect(SoundType type);
  // A limited effect of group auType: groups 0 to 4 sound 4 at once, group 5 sounds 5, higher groups never.
  void AudioPlayerEffect(SoundType type, int auType);
  Sequence AudioPlayerEffectList(SoundType type, int auType);
  // The same effects heard from where they happen (a shot, a blast): panned and softened with distance.
  void AudioPlayerEffectAt(SoundType type, const Vec3& where);
  void AudioPlayerEffectAt(SoundType type, int auType, const Vec3& where);
  // The player's volumes, 0..1: the music's and the effects' (buttons included). The settings store keeps
  // them under these keys; the manager takes them from it when it wakes.
  static constexpr const char* kMusicVolumeKey = "musicVolume";
  static constexpr const char* kEffectsVolumeKey = "effectsVolume";
  void SetVolumes(float music, float effects);
  // Sets the volumes and writes them to the settings store.
  void SaveVolumes(float music, float effects);
  // A stored volume; 1 when none is stored, and 1 with a warning naming the key when it is not a number
  // from 0 to 1.
  static float StoredVolume(SettingsStore& store, const char* key);
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }
  // The clip of the first entry of the kind, or none.
  AudioClipRef GetAudio(SoundType type);
  // Volume of the three fixed sources (limited effects keep theirs).
  void AudioMute(float val);
  void InitAudioSource();

  AudioSource* bgSource() const { return bgAduio.get(); }
  AudioSource* btnSource() const { return btnAduio.get(); }
  AudioSource* effectSource() const { return effectAduio.get(); }

 private:
  Handle<AudioSource> bgAduio;
  Handle<AudioSource> btnAduio;
  Handle<AudioSource> effectAduio;
  // Sources of limited effects that have ended, kept for the next ones instead of made anew per sound.
  std::vector<Handle<AudioSource>> idleSources_;
  static constexpr const char* kIdleName = "IdleSource";
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  Sequence LimitedEffect(SoundType type, int auType, std::optional<Vec3> where);
};

}  // namespace hc
