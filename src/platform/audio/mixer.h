#pragma once
// Software mixing of voices into interleaved stereo float samples. Holds no locks: the device backend
// guards it (the device pulls samples on its own thread).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/limiter.h"

namespace hc {

// Interleaved stereo float samples at the mixer's rate.
struct PcmBuffer {
  std::vector<float> samples;
  size_t frames() const { return samples.size() / 2; }
};

class Mixer {
 public:
  uint64_t Add(std::shared_ptr<const PcmBuffer> pcm, float volume, bool loop);
  void Stop(uint64_t voice);
  void SetVolume(uint64_t voice, float volume);
  bool IsPlaying(uint64_t voice) const;
  // A voice's loudness in each ear (where it is heard from), on top of its volume.
  void SetGains(uint64_t voice, float left, float right);
  // The output rate, for the limiter's timing.
  void SetRate(int rate) { limiter_.SetRate(rate); }
  size_t voices() const { return voices_.size(); }
  // Adds every voice into `out` (frames x 2 floats, cleared first), kept within the limiter's ceiling;
  // finished voices go.
  void Mix(float* out, size_t frames);

 private:
  struct Voice {
    std::shared_ptr<const PcmBuffer> pcm;
    size_t position = 0;  // in frames
    float volume = 1;
    bool loop = false;
    float left = 1, right = 1;
  };
  Limiter limiter_;
  uint64_t next_ = 1;
  std::unordered_map<uint64_t, Voice> voices_;
};

// A short sound standing in for a clip that has no file: a tone and noise burst whose pitch, colour and
// length follow from the clip's name, so different clips are told apart by ear. `seconds` is the clip's
// length (looping clips repeat the burst once per such period, at most every 2 s).
PcmBuffer SynthesizeClipSound(const std::string& name, float seconds, int rate);

}  // namespace hc
