/*
 * Pairs the silent backend's voice records with a mixer that runs on the game's clock instead of a
 * device. Play asks the base class for the voice id and maps it to a mixer voice, and later calls
 * go to both sides through that map. Update mixes as many frames as the clock has moved and keeps
 * them while a recording runs.
 */
#include "platform/audio/mixing_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/wav_file.h"
#include "platform/log.h"

namespace hc {

MixingAudioBackend::MixingAudioBackend() { mixer_.SetRate(kRate); }

// Gives 0 for a voice the mixer does not know, which the callers take as nothing to do there.
uint64_t MixingAudioBackend::MixerVoice(VoiceId v) const {
  auto it = voices_.find(v);
  return it == voices_.end() ? 0 : it->second;
}

VoiceId MixingAudioBackend::Play(const PlayRequest& r) {
  const VoiceId id = SilentAudioBackend::Play(r);
  if (!id) return 0;
  const std::string key = r.clip->file.empty() ? "synth:" + r.clip->name : r.clip->file;
  // A clip is decoded on its first play and its samples are shared by later voices.
  auto it = pcm_.find(key);
  if (it == pcm_.end()) it = pcm_.emplace(key, ClipPcm(*r.clip, kRate)).first;
  // Ended voices leave the table as new ones come, so it stays as small as what sounds.
  std::erase_if(voices_, [&](const auto& e) { return !mixer_.IsPlaying(e.second); });
  // The id is returned even when the mixer takes nothing, since the base class has already
  // recorded the voice.
  if (uint64_t m = mixer_.Add(it->second, r.volume, r.loop)) {
    voices_[id] = m;
    if (r.placed)
      places_.Place(m, r.where, [&](uint64_t voice, StereoGains g) { mixer_.SetGains(voice, g.left, g.right); });
  }
  return id;
}

void MixingAudioBackend::Stop(VoiceId v) {
  SilentAudioBackend::Stop(v);
  if (uint64_t m = MixerVoice(v)) {
    mixer_.Stop(m);
    places_.Forget(m);
    voices_.erase(v);
  }
}

void MixingAudioBackend::SetVolume(VoiceId v, float volume) {
  SilentAudioBackend::SetVolume(v, volume);
  if (uint64_t m = MixerVoice(v)) mixer_.SetVolume(m, volume);
}

void MixingAudioBackend::SetListener(const Listener& l) {
  places_.Listen(
      l, [&](uint64_t voice, StereoGains g) { mixer_.SetGains(voice, g.left, g.right); },
      [&](uint64_t voice) { return mixer_.IsPlaying(voice); });
}

void MixingAudioBackend::SetPosition(VoiceId v, const Vec3& where) {
  if (uint64_t m = MixerVoice(v))
    places_.Move(m, where, [&](uint64_t voice, StereoGains g) { mixer_.SetGains(voice, g.left, g.right); });
}

void MixingAudioBackend::Update(double realTime) {
  SilentAudioBackend::Update(realTime);
  // The target is worked out from the whole time, not from the step, so rounding does not add up
  // over frames. Going from 1.0 s to 1.5 s moves it from 22050 to 33075, and 11025 frames are
  // mixed.
  const int64_t upTo = static_cast<int64_t>(std::floor(std::max(0.0, realTime) * kRate));
  if (mixedFrames_ < 0 || upTo < mixedFrames_) mixedFrames_ = upTo;  // the first frame, or a clock set back
  const size_t frames = static_cast<size_t>(upTo - mixedFrames_);
  mixedFrames_ = upTo;
  if (frames == 0) return;
  scratch_.resize(frames * 2);
  mixer_.Mix(scratch_.data(), frames);
  if (recording_ && recordedFrames_ < recordLimit_) {
    // The last block is cut so that the recording ends exactly at its limit.
    const size_t keep = std::min(frames, recordLimit_ - recordedFrames_);
    recorded_.insert(recorded_.end(), scratch_.begin(), scratch_.begin() + static_cast<long>(keep * 2));
    recordedFrames_ += keep;
  }
}

bool MixingAudioBackend::StartRecording(double seconds) {
  recording_ = true;
  recordLimit_ = static_cast<size_t>(std::max(0.0, seconds) * kRate);
  recordedFrames_ = 0;
  recorded_.clear();
  return true;
}

bool MixingAudioBackend::TakeRecording(std::vector<float>& samples, int& rate) {
  if (!recording_) return false;
  samples = std::move(recorded_);
  // recordedFrames_ stays as it is, so the limit counts the whole recording, not each part taken.
  recorded_.clear();
  rate = kRate;
  return true;
}

}  // namespace hc
