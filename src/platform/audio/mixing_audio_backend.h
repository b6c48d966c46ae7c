#pragma once
// Sound mixed in software without a sound card, in step with the game's real time: the silent backend's
// bookkeeping (so a game plays exactly as it does silent, and tests read the same records) plus a mixer
// fed by the clips' files, whose output is kept for --record-audio.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/audio/spatial.h"

namespace hc {

class MixingAudioBackend : public SilentAudioBackend {
 public:
  static constexpr int kRate = 22050;  // the clips' own rate: nothing is resampled
  MixingAudioBackend();

  VoiceId Play(const PlayRequest& r) override;
  void Stop(VoiceId v) override;
  void SetVolume(VoiceId v, float volume) override;
  // Mixes the sound from the last call's time up to `realTime`, then moves the clock on.
  void Update(double realTime) override;
  void SetListener(const Listener& l) override;
  void SetPosition(VoiceId v, const Vec3& where) override;
  bool StartRecording(double seconds) override;
  bool TakeRecording(std::vector<float>& samples, int& rate) override;
  const char* name() const override { return "software mixer"; }

  size_t mixerVoices() const { return mixer_.voices(); }

 private:
  uint64_t MixerVoice(VoiceId v) const;
  Mixer mixer_;
  VoicePlaces places_;
  std::unordered_map<VoiceId, uint64_t> voices_;  // the backend's voice -> the mixer's
  std::map<std::string, std::shared_ptr<const PcmBuffer>> pcm_;
  int64_t mixedFrames_ = -1;  // frames of real time mixed so far (-1: the clock has not been read)
  std::vector<float> scratch_;
  bool recording_ = false;
  size_t recordLimit_ = 0;  // in frames
  size_t recordedFrames_ = 0;
  std::vector<float> recorded_;
};

}  // namespace hc
