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
  // Voices that have run out give their slots back here, so the table stays as large as what sounds.
  while (!endings_.empty() && !(now_ < endings_.front().at)) {
    const VoiceId ended = endings_.front().id;
    std::pop_heap(endings_.begin(), endings_.end());
    endings_.pop_back();
    const uint32_t slot = static_cast<uint32_t>(ended);
    if (slot < voices_.size() && voices_[slot].id == ended) Free(slot);
  }
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(voices_.size());
    voices_.emplace_back();
  }
  if (next_ == 0) next_ = 1;  // a serial that wrapped round: no id may read 0
  const VoiceId id = (static_cast<VoiceId>(next_++) << 32) | slot;
  voices_[slot] = {id, now_, r.clip->length, r.loop, r.volume};
  if (!r.loop) {
    // A length that is no number ends the voice at once, as Sounding has it.
    const double end = now_ + r.clip->length;
    endings_.push_back({end >= now_ ? end : now_, id});
    std::push_heap(endings_.begin(), endings_.end());
  }
  // A long fight plays a sound per shot: the record keeps the newest, and once it has grown to its size
  // it takes no more memory (the older half goes, the room stays).
  if (played_.size() >= kKeptRecords) played_.erase(played_.begin(), played_.begin() + kKeptRecords / 2);
  played_.push_back({Intern(r.clip->name), Intern(r.sourceName), r.gameTime, r.oneShot, r.loop, r.volume, id});
  return id;
}

void SilentAudioBackend::Free(uint32_t slot) {
  voices_[slot].id = 0;
  freeSlots_.push_back(slot);
}

SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId v) {
  const uint32_t slot = static_cast<uint32_t>(v);
  return v && slot < voices_.size() && voices_[slot].id == v ? &voices_[slot] : nullptr;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId v) const {
  return const_cast<SilentAudioBackend*>(this)->Find(v);
}

void SilentAudioBackend::Stop(VoiceId v) {
  if (Find(v)) Free(static_cast<uint32_t>(v));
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

size_t SilentAudioBackend::liveVoices() const {
  return static_cast<size_t>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Voice& e) { return e.id && Sounding(e); }));
}

}  // namespace hc
