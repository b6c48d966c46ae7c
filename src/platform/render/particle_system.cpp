/*
 * Runs an effect's clock: Play restarts it from zero, Update advances it by scaled frame time, and
 * Stop or disabling halts it. The system stays listed with the RenderSystem from Awake to
 * OnDestroy, playing or not.
 */
#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/behaviour_registry.h"
#include "platform/render/render_system.h"
#include "platform/world.h"

namespace hc {

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

float ParticleSystem::time() const {
  // A looping duration of 5 turns 12 seconds into 2; the check on duration avoids fmod by zero,
  // which gives NaN.
  if (loop && duration > 0) return std::fmod(time_, duration);
  return time_;
}

void ParticleSystem::Awake() { world().Service<RenderSystem>().Add(this); }
void ParticleSystem::OnDestroy() {
  if (auto* s = world().FindService<RenderSystem>()) s->Remove(this);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { playing_ = false; }

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += world().time().deltaTime * simulationSpeed;
  if (!loop && time_ >= totalDuration()) playing_ = false;
}

HC_REGISTER_BEHAVIOUR(ParticleSystem);

}  // namespace hc
