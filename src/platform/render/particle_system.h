#pragma once
// A particle effect as the game sees it: how long it emits, whether it loops, and whether it is playing.
// The client draws the particles; here only the timeline runs. A system plays when its object becomes
// active if playOnAwake is set. Without looping it stops emitting after `duration` and stops playing once
// the last particle could have lived out `startLifetime`.
#include "platform/behaviour.h"

namespace hc {

class ParticleSystem : public Behaviour {
 public:
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float simulationSpeed = 1;
  HC_FIELDS(ParticleSystem, duration, loop, playOnAwake, startLifetime, simulationSpeed)

  void Play();
  // Stops at once (emission and the particles already out).
  void Stop();
  void Clear() { time_ = 0; }
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && (loop || time_ < duration); }
  // Seconds since Play, within the current loop when looping.
  float time() const;
  // Seconds a non-looping play lasts in total.
  float totalDuration() const { return duration + startLifetime; }

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace hc
