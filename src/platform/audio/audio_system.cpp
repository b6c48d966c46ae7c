/*
 * Owns the audio backend and a list of handles to the enabled sources. Each frame BeginFrame
 * passes on the listener and the clock, and EndFrame lets the sources update their voices.
 * Replacing the backend carries looping sounds and any recording across.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/mixing_audio_backend.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<SilentAudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> b) {
  if (!b) b = std::make_unique<SilentAudioBackend>();
  // Looping sources are noted before ForgetVoices, because isPlaying needs both the source's voice
  // id and the outgoing backend.
  std::vector<Handle<AudioSource>> looping;
  for (auto& h : sources_)
    if (AudioSource* s = h.get()) {
      if (s->loop && s->isPlaying()) looping.push_back(h);
      s->ForgetVoices();
    }
  // This must come before backend_ is replaced, which destroys the old recording. While kept_
  // holds something, the new backend is not asked to record.
  if (recordSeconds_ >= 0 && kept_.empty()) {
    std::vector<float> had;
    int rate = 0;
    if (backend_->TakeRecording(had, rate) && !had.empty()) kept_ = std::move(had), keptRate_ = rate;
  }
  backend_ = std::move(b);
  // The new backend learns the time and the listener before the looping sounds start on it.
  backend_->Update(realTime());
  listens_ = std::string_view(backend_->name()) != "silent";
  if (recordSeconds_ >= 0 && kept_.empty() && !backend_->StartRecording(recordSeconds_))
    log::Warning("audio: the {} backend cannot record what it plays", backend_->name());
  log::Info("audio: {} backend", backend_->name());
  Listen();
  for (auto& h : looping)
    if (AudioSource* s = h.get()) s->Play();
}

void AudioSystem::StartRecording(double seconds) {
  // A negative length becomes 0, as a negative recordSeconds_ means that no recording was asked
  // for. It is set first because SetBackend reads it to start the recording.
  recordSeconds_ = std::max(0.0, seconds);
  if (std::string_view(backend_->name()) == "silent") SetBackend(std::make_unique<MixingAudioBackend>());
  else backend_->StartRecording(recordSeconds_);
}

bool AudioSystem::TakeRecording(std::vector<float>& samples, int& rate) {
  if (recordSeconds_ < 0) return false;
  if (!kept_.empty()) {  // the device that played it has gone; what it kept is the recording
    samples = std::move(kept_);
    kept_.clear();
    rate = keptRate_;
    return true;
  }
  return backend_->TakeRecording(samples, rate);
}

void AudioSystem::Listen() {
  if (!listens_) return;
  if (Camera* cam = Camera::main(world_)) {
    const SceneObject& o = cam->object();
    backend_->SetListener({o.position(), o.right()});
  }
}

double AudioSystem::realTime() const { return world_.time().unscaledTime; }
double AudioSystem::gameTime() const { return world_.time().time; }

void AudioSystem::BeginFrame() {
  Listen();
  backend_->Update(realTime());
}

void AudioSystem::EndFrame() {
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](auto& h) { return !h.get(); }), sources_.end());
  for (auto& h : sources_)
    if (AudioSource* s = h.get()) s->SyncVoices();
}

void AudioSystem::Register(AudioSource* s) {
  Handle<AudioSource> h(s);
  if (std::find(sources_.begin(), sources_.end(), h) == sources_.end()) sources_.push_back(h);
}

// The entry is blanked, not erased, so the list keeps its shape under a running loop; EndFrame
// removes it.
void AudioSystem::Unregister(AudioSource* s) {
  Handle<AudioSource> h(s);
  for (auto& x : sources_)
    if (x == h) x = Handle<AudioSource>();
}

}  // namespace hc
