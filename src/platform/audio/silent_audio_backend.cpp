#include "platform/audio/silent_audio_backend.h"

#include <algorithm>

namespace hc {

VoiceId SilentAudioBackend::Play(const PlayRequest& r) {
  if (!r.clip) return 0;
  // Voices that have run out are forgotten here, so the table stays as small as what is sounding.
  for (auto it = voices_.begin(); it != voices_.end();)
    it = (!it->second.loop && now_ >= it->second.start + it->second.length) ? voices_.erase(it) : std::next(it);
  VoiceId id = next_++;
  voices_[id] = {now_, r.clip->length, r.loop, r.volume};
  played_.push_back({r.clip->name, r.sourceName, r.gameTime, r.oneShot, r.loop, r.volume, id});
  return id;
}

void SilentAudioBackend::Stop(VoiceId v) { voices_.erase(v); }

void SilentAudioBackend::SetVolume(VoiceId v, float volume) {
  if (auto it = voices_.find(v); it != voices_.end()) it->second.volume = volume;
}

bool SilentAudioBackend::IsPlaying(VoiceId v) const {
  auto it = voices_.find(v);
  if (it == voices_.end()) return false;
  return it->second.loop || now_ < it->second.start + it->second.length;
}

float SilentAudioBackend::VolumeOf(VoiceId v) const {
  return IsPlaying(v) ? voices_.at(v).volume : -1.0f;
}

size_t SilentAudioBackend::liveVoices() const {
  size_t n = 0;
  for (auto& [id, v] : voices_) n += IsPlaying(id) ? 1 : 0;
  return n;
}

}  // namespace hc
