#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hc {

uint64_t Mixer::Add(std::shared_ptr<const PcmBuffer> pcm, float volume, bool loop) {
  // An empty buffer must stay out: looped, it would keep Mix spinning without ever filling a
  // frame. Ids start at 1, which leaves 0 free for failure.
  if (!pcm || pcm->frames() == 0) return 0;
  uint64_t id = next_++;
  voices_[id] = {std::move(pcm), 0, volume, loop};
  return id;
}

void Mixer::Stop(uint64_t voice) { voices_.erase(voice); }

void Mixer::SetVolume(uint64_t voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void Mixer::SetGains(uint64_t voice, float left, float right) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.left = left, it->second.right = right;
}

bool Mixer::IsPlaying(uint64_t voice) const { return voices_.count(voice) != 0; }

void Mixer::Mix(float* out, size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const size_t total = v.pcm->frames();
    const float* src = v.pcm->samples.data();
    size_t done = 0;
    while (done < frames) {
      // A loop shorter than the block wraps as often as needed: 400 frames into a block of 1000
      // are copied as 400, 400 and 200, and the next block goes on from frame 200.
      if (v.position >= total) {
        if (!v.loop) break;
        v.position = 0;
      }
      size_t n = std::min(frames - done, total - v.position);
      const float gl = v.volume * v.left, gr = v.volume * v.right;
      for (size_t i = 0; i < n; ++i) {
        out[(done + i) * 2] += src[(v.position + i) * 2] * gl;
        out[(done + i) * 2 + 1] += src[(v.position + i) * 2 + 1] * gr;
      }
      done += n;
      v.position += n;
    }
    it = (!v.loop && v.position >= total) ? voices_.erase(it) : std::next(it);
  }
  limiter_.Process(out, frames);
}

PcmBuffer SynthesizeClipSound(const std::string& name, float seconds, int rate) {
  uint32_t h = 2166136261u;  // FNV-1a of the name picks the sound
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // The remainder counts semitones: 0 gives 220 Hz, 12 gives 440 Hz and 24 gives 880 Hz.
  const float freq = 220.0f * std::pow(2.0f, static_cast<float>(h % 25) / 12.0f);  // two octaves from A3
  const float noise = static_cast<float>((h >> 8) % 5) / 8.0f;                     // 0 .. 0.5 noise share
  const float burst = 0.08f + static_cast<float>((h >> 16) % 5) * 0.04f;           // 0.08 .. 0.24 s
  // The rest of the period after the burst is silence. A length of 30 s is cut to 2 s, and one of
  // 0 is raised to the burst's own length.
  const float period = std::clamp(std::isfinite(seconds) ? seconds : burst, burst, 2.0f);
  const size_t frames = static_cast<size_t>(period * static_cast<float>(rate));
  const size_t burstFrames = std::min(frames, static_cast<size_t>(burst * static_cast<float>(rate)));
  PcmBuffer pcm;
  pcm.samples.assign(frames * 2, 0.0f);
  // The lowest bit is set because a xorshift generator started at zero would stay there.
  uint32_t rng = h | 1u;
  const float twoPi = 6.2831853f;
  for (size_t i = 0; i < burstFrames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float env = std::exp(-t * 6.0f / burst) * std::min(1.0f, t * 400.0f);  // short attack, quick decay
    rng ^= rng << 13, rng ^= rng >> 17, rng ^= rng << 5;
    float n = static_cast<float>(rng & 0xffff) / 32768.0f - 1.0f;
    float s = ((1 - noise) * std::sin(twoPi * freq * t) + noise * n) * env * 0.5f;
    pcm.samples[i * 2] = s;
    pcm.samples[i * 2 + 1] = s;
  }
  return pcm;
}

}  // namespace hc
