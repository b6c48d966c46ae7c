#include "core/audio_manager.h"

#include <string>

#include "core/manager_vars.h"
#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(AudioManager);

namespace {
AudioSource* MakeSource(SceneObject& parent, const char* name, bool loop) {
  SceneObject* o = parent.world().CreateObject(name, &parent);
  auto* s = o->AddBehaviour<AudioSource>();
  s->loop = loop;
  s->playOnAwake = false;
  return s;
}
}  // namespace

void AudioManager::Awake() {
  SceneSingleton<AudioManager>::Awake();
  if (Registered() != this) return;  // a second manager removes itself and sets nothing up
  InitAudioSource();
  PlayBgAudio(SoundType::BG);
}

void AudioManager::InitAudioSource() {
  bgAduio = MakeSource(object(), "BgSource", true);
  btnAduio = MakeSource(object(), "BtnSouces", false);
  effectAduio = MakeSource(object(), "EffectSouces", false);
}

AudioClipRef AudioManager::GetAudio(SoundType type) {
  for (const auto& e : ManagerVars::GetManagerVars().audioConFig.audioInfo)
    if (e.audioType == type) return e.audioClip;
  return {};
}

void AudioManager::PlayBgAudio(SoundType type) {
  AudioSource* s = bgAduio.get();
  if (!s) return;
  s->clip = GetAudio(type);
  s->volume = 0.2f;
  s->Play();
}

void AudioManager::PlayBtnAudio(SoundType type) {
  AudioClipRef clip = GetAudio(type);
  if (AudioSource* s = btnAduio.get(); s && clip) s->PlayOneShot(clip);
}

void AudioManager::AudioPlayerEffect(SoundType type) {
  AudioClipRef clip = GetAudio(type);
  if (AudioSource* s = effectAduio.get(); s && clip) s->PlayOneShot(clip);
}

void AudioManager::AudioPlayerEffect(SoundType type, int auType) { StartSequence(AudioPlayerEffectList(type, auType)); }

Sequence AudioManager::AudioPlayerEffectList(SoundType type, int auType) {
  if (!auList.contains(auType)) auList[auType] = 1;
  int c = auList[auType];
  if (!((c <= 4 && auType <= 4) || (auType == 5 && auList[5] <= 5))) co_return;
  auList[auType] += 1;

  // Named as a new object would be: by the children the manager has, not counting the idle sources.
  const size_t sounding = object().childCount() - idleSources_.size();
  AudioSource* source = nullptr;
  while (!source && !idleSources_.empty()) {
    source = idleSources_.back().get();
    idleSources_.pop_back();
  }
  if (!source) {
    SceneObject* made = world().CreateObject(kIdleName, &object());
    source = made->AddBehaviour<AudioSource>();
  }
  SceneObject* o = &source->object();
  o->SetName("EquireMent_" + std::to_string(sounding));
  source->loop = false;
  source->playOnAwake = false;
  source->clip = GetAudio(type);
  source->volume = auType == 5 ? 0.1f : 0.2f;
  if (source->clip) source->Play();

  // Ends the effect however the wait ends: after its time, or when the manager's object goes inactive
  // (the counter must come down, or the group would fall silent for good). The source falls silent and
  // waits, under the manager, for the next limited effect.
  struct Release {
    AudioManager* self;
    Handle<AudioSource> effect;
    int group;
    ~Release() {
      if (AudioSource* e = effect.get()) {
        if (self->world().tearingDown() || e->object().pendingDestroy()) {
          e->world().Destroy(&e->object());
        } else {
          e->Stop();
          e->clip = {};
          e->object().SetName(kIdleName);
          self->idleSources_.push_back(effect);
        }
      }
      self->auList[group] -= 1;
    }
  } release{this, Handle<AudioSource>(source), auType};
  co_await WaitSeconds(kLimitedSeconds);
}

void AudioManager::AudioMute(float val) {
  for (const auto& h : {bgAduio, btnAduio, effectAduio})
    if (AudioSource* s = h.get()) s->volume = val;
}

}  // namespace hc
