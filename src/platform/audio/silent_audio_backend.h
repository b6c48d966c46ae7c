#pragma once
// A backend that makes no sound but keeps what was asked of it, so headless runs and tests can see it.
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace hc {

struct PlayRecord {
  std::string clip;
  std::string source;
  double gameTime = 0;
  bool oneShot = false;
  bool loop = false;
  float volume = 1;
  VoiceId voice = 0;
};

class SilentAudioBackend : public AudioBackend {
 public:
  VoiceId Play(const PlayRequest& r) override;
  void Stop(VoiceId v) override;
  void SetVolume(VoiceId v, float volume) override;
  bool IsPlaying(VoiceId v) const override;
  void Update(double realTime) override { now_ = realTime; }
  const char* name() const override { return "silent"; }

  const std::vector<PlayRecord>& played() const { return played_; }
  void ClearRecords() { played_.clear(); }
  // The current volume of a live voice (-1 if it has ended or was stopped).
  float VolumeOf(VoiceId v) const;
  size_t liveVoices() const;

 private:
  struct Voice {
    double start;
    double length;
    bool loop;
    float volume;
  };
  double now_ = 0;
  VoiceId next_ = 1;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<PlayRecord> played_;
};

}  // namespace hc
