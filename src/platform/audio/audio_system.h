#pragma once
// The world's sound service: holds the backend and keeps the sounding voices in step with their sources
// (volume and mute changes apply to what is already playing). Sound runs on real time: a paused game
// (time scale 0) still plays its music and its advert sounds.
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/handle.h"
#include "platform/world_system.h"

namespace hc {

class AudioSource;

class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  AudioBackend& backend() { return *backend_; }
  // The silent backend when it is the one in use (tests read its records), else null.
  SilentAudioBackend* silent() { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }
  // The client installs its device backend at start; sounds already playing are dropped.
  void SetBackend(std::unique_ptr<AudioBackend> b);

  void BeginFrame() override;
  void EndFrame() override;
  int Order() const override { return -50; }

  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  double realTime() const;
  double gameTime() const;

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Handle<AudioSource>> sources_;
};

}  // namespace hc
