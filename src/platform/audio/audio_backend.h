#pragma once
// Where sound goes. The world's AudioSystem holds one backend: the silent one by default (headless runs and
// tests), the SDL one in the desktop client. A backend plays voices: one clip on behalf of one source.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/spatial.h"

namespace hc {

using VoiceId = uint64_t;  // 0 = no voice

struct PlayRequest {
  std::shared_ptr<const AudioClip> clip;
  uint64_t source = 0;      // the playing source's slot, so a source's voices can be told apart
  std::string_view sourceName;  // the source's object path, for records and logs (valid during the call)
  bool oneShot = false;     // played over the source's current sound
  bool loop = false;
  float volume = 1;         // effective volume at the start (source volume times one-shot scale)
  double gameTime = 0;
  double realTime = 0;
  bool placed = false;      // heard from `where` (panned and softened by distance), else from the middle
  Vec3 where{0, 0, 0};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual VoiceId Play(const PlayRequest& r) = 0;
  virtual void Stop(VoiceId v) = 0;
  virtual void SetVolume(VoiceId v, float volume) = 0;
  // Whether the voice still sounds (a non-looping clip ends after its length of real time).
  virtual bool IsPlaying(VoiceId v) const = 0;
  // Once per frame with the real time, before anything plays in that frame.
  virtual void Update(double realTime) {}
  // Where the sounds are heard from (the main camera), once per frame.
  virtual void SetListener(const Listener&) {}
  // A placed voice moved (an engine on its vehicle).
  virtual void SetPosition(VoiceId, const Vec3&) {}
  // Keeps what is mixed from now on, up to `seconds`, for TakeRecording. False when this backend mixes
  // nothing it could keep.
  virtual bool StartRecording(double /*seconds*/) { return false; }
  // What was kept so far (interleaved stereo floats) and its rate; the recording goes on empty.
  virtual bool TakeRecording(std::vector<float>& /*samples*/, int& /*rate*/) { return false; }
  virtual const char* name() const = 0;
};

}  // namespace hc
