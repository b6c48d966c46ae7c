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
  // The client installs its device backend at start; one-shots already playing are dropped, looping sounds
  // (the music) start again on the new backend. A recording asked for goes on in the new one.
  void SetBackend(std::unique_ptr<AudioBackend> b);
  // Keeps the next `seconds` of what is mixed (--record-audio). The silent backend mixes nothing, so it
  // gives way to the software mixer, which plays the game exactly as the silent one does.
  void StartRecording(double seconds);
  // What was recorded so far (interleaved stereo floats) and its rate; false when nothing was asked.
  bool TakeRecording(std::vector<float>& samples, int& rate);

  void BeginFrame() override;
  void EndFrame() override;
  int Order() const override { return -50; }

  // The player's effects volume as it applies to sources heard in the world (engines); 0..1.
  float worldVolume() const { return worldVolume_; }
  void SetWorldVolume(float v) { worldVolume_ = v; }

  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  double realTime() const;
  double gameTime() const;

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Handle<AudioSource>> sources_;
  float worldVolume_ = 1;
  bool listens_ = false;       // the backend places sounds: it is told where the main camera is
  double recordSeconds_ = -1;  // a recording asked for (-1: none)
  std::vector<float> kept_;    // what a backend taken out recorded
  int keptRate_ = 0;
  void Listen();
};

}  // namespace hc
