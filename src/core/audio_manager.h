#pragma once
// Plays the game's sounds by kind: music on a looping source, button clicks and one-shot effects on two
// more, and "limited" effects that each get a short-lived source of their own, at most a few per group at
// once so a burst of gunfire does not pile up; their sources are reused. It survives scene loads.
#include <map>
#include <vector>

#include "core/scene_singleton.h"
#include "core/tool_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/handle.h"

namespace hc {

class AudioManager : public SceneSingleton<AudioManager> {
 public:
  // Per sound group: limited effects now sounding, plus one.
  std::map<int, int> auList;
  HC_FIELDS_BASE(AudioManager, SceneSingleton<AudioManager>)

  static constexpr float kLimitedSeconds = 0.5f;

  // Base step, then the three fixed sources and the music.
  void Awake() override;

  void PlayBgAudio(SoundType type);
  void PlayBtnAudio(SoundType type);
  void AudioPlayerEffect(SoundType type);
  // A limited effect of group auType: groups 0 to 4 sound 4 at once, group 5 sounds 5, higher groups never.
  void AudioPlayerEffect(SoundType type, int auType);
  Sequence AudioPlayerEffectList(SoundType type, int auType);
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
};

}  // namespace hc
