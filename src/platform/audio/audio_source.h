#pragma once
// A sound source on a scene object: one current clip (Play/Stop, optionally looping) plus any number of
// one-shots played over it. Disabling or destroying the source silences everything it plays.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/behaviour.h"

namespace hc {

class AudioSystem;

class AudioSource : public Behaviour {
 public:
  AudioClipRef clip;
  bool loop = false;
  float volume = 1;  // 0..1; changes apply to sounds already playing
  bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
  bool mute = false;
  // Heard from where its object is (an engine): panned and softened with the distance to the listener,
  // following the object as it moves, and turned by the player's effects volume.
  bool spatial = false;
  HC_FIELDS(AudioSource, clip, loop, volume, playOnAwake, mute, spatial)
  HC_OPERATIONS(Play, Stop)

  // Starts `clip` from its beginning (replacing the current sound; one-shots go on).
  void Play();
  // Silences the current sound and the one-shots.
  void Stop();
  // Plays `c` once over whatever sounds, at volume x volumeScale; does not change `clip` or isPlaying.
  void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);
  // As Play and PlayOneShot, heard from a place in the world (panned and softened by its distance from
  // the listener) instead of from the middle.
  void PlayAt(const Vec3& where);
  void PlayOneShotAt(const AudioClipRef& c, const Vec3& where, float volumeScale = 1);
  // The current clip is sounding (one-shots do not count).
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

  // For the AudioSystem.
  void SyncVoices();
  void ForgetVoices();

 private:
  float Effective(float scale) const;
  AudioSystem* System() const;
  VoiceId main_ = 0;
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  std::vector<OneShot> oneShots_;
  float applied_ = -1;
  bool placing_ = false;  // the sound being started is heard from at_
  Vec3 at_{0, 0, 0};
  Vec3 heardAt_{0, 0, 0};  // where the backend last heard the current sound of a spatial source  // the effective volume last given to the voices
  // The object's path, written afresh for every sound into the same buffer (a gun plays one per shot).
  std::string path_;
  std::string_view Path();
};

}  // namespace hc
