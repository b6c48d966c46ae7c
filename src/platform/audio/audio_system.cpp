/*
 * Ties the audio sources of one world to its backend and to the frame. Each frame begins by giving
 * the backend the real time and ends by passing changed volumes to the sounding voices. Sources
 * are held by handle, so one that is gone reads as null and is swept out at the end of the frame.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<SilentAudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> b) {
  if (!b) b = std::make_unique<SilentAudioBackend>();
  // Sources must forget their voice ids before the switch, as ids mean something only to the
  // backend that gave them out.
  for (auto& h : sources_)
    if (AudioSource* s = h.get()) s->ForgetVoices();
  backend_ = std::move(b);
  // Gives the new backend the time at once, so a sound played before the next BeginFrame does not
  // start at time 0.
  backend_->Update(realTime());
  log::Info("audio: {} backend", backend_->name());
}

double AudioSystem::realTime() const { return world_.time().unscaledTime; }
double AudioSystem::gameTime() const { return world_.time().time; }

void AudioSystem::BeginFrame() { backend_->Update(realTime()); }

void AudioSystem::EndFrame() {
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](auto& h) { return !h.get(); }), sources_.end());
  for (auto& h : sources_)
    if (AudioSource* s = h.get()) s->SyncVoices();
}

void AudioSystem::Register(AudioSource* s) {
  Handle<AudioSource> h(s);
  if (std::find(sources_.begin(), sources_.end(), h) == sources_.end()) sources_.push_back(h);
}

// Only blanks the entry; EndFrame removes it.
void AudioSystem::Unregister(AudioSource* s) {
  Handle<AudioSource> h(s);
  for (auto& x : sources_)
    if (x == h) x = Handle<AudioSource>();
}

}  // namespace hc
