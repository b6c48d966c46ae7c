/*
 * Simulates playback by the clock alone: a voice is a start time and a length, and it sounds until
 * the time given to Update passes its end, or until stopped if it loops. Each accepted Play also
 * leaves a record that outlives the voice, until the records are cleared.
 */
#include "platform/audio/silent_audio_backend.h"

#include <algorithm>

namespace hc {

// The set's strings stay where they are when it grows, so views into them remain valid. The lookup
// takes the view directly and builds a string only for a new name.
std::string_view SilentAudioBackend::Intern(std::string_view s) {
  auto it = names_.find(s);
  if (it == names_.end()) it = names_.emplace(s).first;
  return *it;
}

VoiceId SilentAudioBackend::Play(const PlayRequest& r) {
  if (!r.clip) return 0;
  // Voices that have run out are forgotten here, so the list stays as small as what is sounding.
  std::erase_if(voices_, [&](const Voice& v) { return !Sounding(v); });
  VoiceId id = next_++;
  voices_.push_back({id, now_, r.clip->length, r.loop, r.volume});
  played_.push_back({Intern(r.clip->name), Intern(r.sourceName), r.gameTime, r.oneShot, r.loop, r.volume, id});
  return id;
}

// The pointer is good only until voices_ next changes. It may also lead to a voice that has run
// out, so callers who care check Sounding as well.
SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId v) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [v](const Voice& e) { return e.id == v; });
  return it != voices_.end() ? &*it : nullptr;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId v) const {
  return const_cast<SilentAudioBackend*>(this)->Find(v);
}

void SilentAudioBackend::Stop(VoiceId v) {
  std::erase_if(voices_, [v](const Voice& e) { return e.id == v; });
}

void SilentAudioBackend::SetVolume(VoiceId v, float volume) {
  if (Voice* e = Find(v)) e->volume = volume;
}

bool SilentAudioBackend::IsPlaying(VoiceId v) const {
  const Voice* e = Find(v);
  return e && Sounding(*e);
}

float SilentAudioBackend::VolumeOf(VoiceId v) const {
  const Voice* e = Find(v);
  return e && Sounding(*e) ? e->volume : -1.0f;
}

// Counts rather than taking the list's size, because ended voices linger until the next Play.
size_t SilentAudioBackend::liveVoices() const {
  return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& e) { return Sounding(e); }));
}

}  // namespace hc
