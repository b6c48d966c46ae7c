/*
 * Plays one scene object's sounds through the backend held by the world's AudioSystem. Only voice
 * ids are kept here: main_ for the current clip, oneShots_ for the sounds laid over it. Play and
 * PlayOneShot fill a PlayRequest. After that the system's EndFrame calls SyncVoices, which passes
 * on later changes of volume and position.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(AudioSource);

AudioSystem* AudioSource::System() const { return &world().Service<AudioSystem>(); }

// Only `volume` is clamped, so a one-shot scale may lift the result above 1: volume 0.5 at scale 3
// gives 1.5. NaN is caught first because clamp would let it through.
float AudioSource::Effective(float scale) const {
  if (mute) return 0;
  float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (spatial) v *= System()->worldVolume();
  return v * std::max(0.0f, scale);
}

void AudioSource::OnEnable() {
  System()->Register(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (auto* sys = world().FindService<AudioSystem>()) sys->Unregister(this);
}

// Measures the path on one walk up the parents, then fills the buffer from its end on a second:
// City/Hero/Gun needs 4 + 5 + 4 = 13 characters. The view holds until the next call rewrites
// path_.
std::string_view AudioSource::Path() {
  size_t length = 0;
  for (const SceneObject* o = &object(); o; o = o->parent()) length += o->name().size() + (o->parent() ? 1 : 0);
  path_.resize(length);
  size_t end = length;
  for (const SceneObject* o = &object(); o; o = o->parent()) {
    const std::string& n = o->name();
    end -= n.size();
    n.copy(path_.data() + end, n.size());
    if (o->parent()) path_[--end] = '/';
  }
  return path_;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    log::Warning("AudioSource on \"{}\": cannot play while disabled", object().name());
    return;
  }
  AudioSystem* sys = System();
  if (main_) sys->backend().Stop(main_);
  main_ = 0;
  if (!clip) return;  // a source without a clip plays nothing
  PlayRequest r{clip.clip, slotIndex(), Path(), false, loop, Effective(1), sys->gameTime(), sys->realTime(), placing_, at_};
  if (spatial && !placing_) r.placed = true, r.where = heardAt_ = object().position();
  main_ = sys->backend().Play(r);
  applied_ = Effective(1);
}

void AudioSource::Stop() {
  auto* sys = world().FindService<AudioSystem>();
  if (sys) {
    if (main_) sys->backend().Stop(main_);
    for (auto& o : oneShots_) sys->backend().Stop(o.voice);
  }
  main_ = 0;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
  if (!c) {
    log::Warning("AudioSource on \"{}\": PlayOneShot without a clip", object().name());
    return;
  }
  if (!isActiveAndEnabled()) {
    log::Warning("AudioSource on \"{}\": cannot play while disabled", object().name());
    return;
  }
  AudioSystem* sys = System();
  auto& be = sys->backend();
  // Ended one-shots leave before a new one joins, so the list does not grow with every shot.
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& o) { return !be.IsPlaying(o.voice); }),
                  oneShots_.end());
  PlayRequest r{c.clip, slotIndex(), Path(), true, false, Effective(volumeScale), sys->gameTime(), sys->realTime(),
                placing_, at_};
  if (spatial && !placing_) r.placed = true, r.where = object().position();
  if (VoiceId v = be.Play(r)) oneShots_.push_back({v, volumeScale});
}

void AudioSource::PlayAt(const Vec3& where) {
  placing_ = true, at_ = where;
  Play();
  placing_ = false;
}

void AudioSource::PlayOneShotAt(const AudioClipRef& c, const Vec3& where, float volumeScale) {
  placing_ = true, at_ = where;
  PlayOneShot(c, volumeScale);
  placing_ = false;
}

bool AudioSource::isPlaying() const {
  if (!main_) return false;
  auto* sys = world().FindService<AudioSystem>();
  return sys && sys->backend().IsPlaying(main_);
}

void AudioSource::SyncVoices() {
  if (spatial && main_) {
    const Vec3 p = object().position();
    if (p != heardAt_) System()->backend().SetPosition(main_, heardAt_ = p);
  }
  float now = Effective(1);
  // One comparison serves the one-shots too, since their volumes are this value times a fixed
  // scale.
  if (now == applied_) return;
  applied_ = now;
  auto& be = System()->backend();
  if (main_) be.SetVolume(main_, now);
  for (auto& o : oneShots_) be.SetVolume(o.voice, Effective(o.scale));
}

// Nothing is stopped here: the ids belong to a backend on its way out and would mean nothing to
// the next one.
void AudioSource::ForgetVoices() {
  main_ = 0;
  oneShots_.clear();
}

}  // namespace hc
