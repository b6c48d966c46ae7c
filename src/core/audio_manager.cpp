/*
 * Turns requests for a kind of sound into playback on sources that hang as children under the
 * manager's object, taking the clip from the configuration table. Music, buttons and plain effects
 * use three lasting sources made at wake-up. Limited effects run as timed sequences that count
 * themselves in and out per group and pass their source on through an idle list. Two player
 * volumes, loaded at wake-up, scale what these sources play.
 */
#include "core/audio_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/manager_vars.h"
#include "platform/audio/audio_system.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(AudioManager);

namespace {
// With playOnAwake off, a new source stays silent until one of the play methods uses it.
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
  // The sources must exist before the volumes are applied and the music starts, because both steps
  // quietly skip an empty handle.
  InitAudioSource();
  // The player's volumes from the settings; the mute switch is left as the game starts it.
  SettingsStore& store = world().Service<Preferences>().store();
  musicVolume_ = StoredVolume(store, kMusicVolumeKey);
  effectsVolume_ = StoredVolume(store, kEffectsVolumeKey);
  world().Service<AudioSystem>().SetWorldVolume(effectsVolume_);
  for (const auto& h : {btnAduio, effectAduio})
    if (AudioSource* s = h.get()) s->volume = effectsVolume_;
  PlayBgAudio(SoundType::BG);
}

float AudioManager::StoredVolume(SettingsStore& store, const char* key) {
  std::optional<std::string> text = store.Find(key);
  if (!text) return 1;
  float v = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  // The whole text has to be the number, so "0.5x" is refused although 0.5 was parsed. The range
  // test is written negated so that NaN, which fails every comparison, is refused too.
  if (ec != std::errc() || end != text->data() + text->size() || !(v >= 0 && v <= 1)) {
    log::Warning("settings: \"{}\" is \"{}\", not a volume from 0 to 1; full volume is used", key, *text);
    return 1;
  }
  return v;
}

void AudioManager::SaveVolumes(float music, float effects) {
  SetVolumes(music, effects);
  SettingsStore& store = world().Service<Preferences>().store();
  // Writes the members, not the arguments, so the store receives the clamped levels: a request of
  // 1.5 is saved as "1.000".
  bool saved = store.SetString(kMusicVolumeKey, fmt::format("{:.3f}", musicVolume_));
  // The call stands left of && so the effects volume is still written when saving the music volume
  // failed.
  saved = store.SetString(kEffectsVolumeKey, fmt::format("{:.3f}", effectsVolume_)) && saved;
  if (!saved) log::Warning("settings: the volumes could not be saved");
}

void AudioManager::InitAudioSource() {
  bgAduio = MakeSource(object(), "BgSource", true);
  btnAduio = MakeSource(object(), "BtnSouces", false);
  effectAduio = MakeSource(object(), "EffectSouces", false);
}

AudioClipRef AudioManager::GetAudio(SoundType type) {
  // The first matching entry wins; a kind without an entry gives an empty clip, which the one-shot
  // methods test for before playing.
  for (const auto& e : ManagerVars::GetManagerVars().audioConFig.audioInfo)
    if (e.audioType == type) return e.audioClip;
  return {};
}

void AudioManager::PlayBgAudio(SoundType type) {
  AudioSource* s = bgAduio.get();
  if (!s) return;
  s->clip = GetAudio(type);
  s->volume = 0.2f * musicVolume_;
  s->Play();
}

void AudioManager::PlayBtnAudio(SoundType type) {
  AudioClipRef clip = GetAudio(type);
  if (AudioSource* s = btnAduio.get(); s && clip) s->PlayOneShot(clip, kButtonScale);
}

void AudioManager::AudioPlayerEffect(SoundType type) {
  AudioClipRef clip = GetAudio(type);
  if (AudioSource* s = effectAduio.get(); s && clip) s->PlayOneShot(clip, kEffectScale);
}

void AudioManager::AudioPlayerEffect(SoundType type, int auType) { StartSequence(AudioPlayerEffectList(type, auType)); }

void AudioManager::AudioPlayerEffectAt(SoundType type, const Vec3& where) {
  AudioClipRef clip = GetAudio(type);
  if (AudioSource* s = effectAduio.get(); s && clip) s->PlayOneShotAt(clip, where, kEffectScale);
}

void AudioManager::AudioPlayerEffectAt(SoundType type, int auType, const Vec3& where) {
  StartSequence(LimitedEffect(type, auType, where));
}

void AudioManager::SetVolumes(float music, float effects) {
  // The finite test comes first because clamp would let NaN through; NaN and infinities become
  // full volume.
  auto level = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; };
  musicVolume_ = level(music);
  effectsVolume_ = level(effects);
  const bool muted = ManagerVars::GetManagerVars().gameDefaultConfig.isMute;
  world().Service<AudioSystem>().SetWorldVolume(effectsVolume_);
  if (AudioSource* s = bgAduio.get()) s->volume = muted ? 0.0f : 0.2f * musicVolume_;
  for (const auto& h : {btnAduio, effectAduio})
    if (AudioSource* s = h.get()) s->volume = muted ? 0.0f : effectsVolume_;
}

// Passes no position, so the effect takes the plain Play branch.
Sequence AudioManager::AudioPlayerEffectList(SoundType type, int auType) { return LimitedEffect(type, auType, {}); }

// The position is taken by value because the sequence outlives the call that started it.
Sequence AudioManager::LimitedEffect(SoundType type, int auType, std::optional<Vec3> where) {
  if (!auList.contains(auType)) auList[auType] = 1;
  int c = auList[auType];
  // The counter starts at 1, so with four effects sounding in group 2 it stands at 5 and a fifth
  // request ends here, before anything was counted or made.
  if (!((c <= 4 && auType <= 4) || (auType == 5 && auList[5] <= 5))) co_return;
  auList[auType] += 1;

  // Named as a new object would be: by the children the manager has, not counting the idle sources.
  const size_t sounding = object().childCount() - idleSources_.size();
  AudioSource* source = nullptr;
  // Handles whose source no longer exists are dropped on the way to a usable one.
  while (!source && !idleSources_.empty()) {
    source = idleSources_.back().get();
    idleSources_.pop_back();
  }
  if (!source) {
    SceneObject* made = world().CreateObject(kIdleName, &object());
    source = made->AddBehaviour<AudioSource>();
  }
  SceneObject* o = &source->object();
  // With the three fixed sources, two effects sounding and one idle source, the count is 6 - 1 = 5
  // and the name "EquireMent_5".
  o->SetName("EquireMent_" + std::to_string(sounding));
  source->loop = false;
  source->playOnAwake = false;
  source->clip = GetAudio(type);
  // Fixed when the effect starts: at an effects volume of 0.5, group 5 plays at 0.05 and the
  // others at 0.1.
  source->volume = (auType == 5 ? 0.1f : 0.2f) * effectsVolume_;
  // Without a clip nothing plays, yet the group's slot stays taken for the full wait.
  if (source->clip) {
    if (where) source->PlayAt(*where);
    else source->Play();
  }

  // Ends the effect however the wait ends: after its time, or when the manager's object goes inactive
  // (the counter must come down, or the group would fall silent for good). The source waits, under the
  // manager, for the next limited effect; its sound rings out meanwhile (an explosion's tail outlasts the
  // half second), and stops when the source is taken for another.
  struct Release {
    AudioManager* self;
    Handle<AudioSource> effect;
    int group;
    ~Release() {
      if (AudioSource* e = effect.get()) {
        // A source about to disappear must not enter the idle list, so it is destroyed instead.
        if (self->world().tearingDown() || e->object().pendingDestroy()) {
          e->world().Destroy(&e->object());
        } else {
          e->clip = {};
          e->object().SetName(kIdleName);
          self->idleSources_.push_back(effect);
        }
      }
      // Runs even when the source is already gone, so each counted effect is taken off exactly
      // once.
      self->auList[group] -= 1;
    }
  } release{this, Handle<AudioSource>(source), auType};
  co_await WaitSeconds(kLimitedSeconds);
}

// Scales the sources only; the stored player volumes stay unchanged, so later calls start from
// them again.
void AudioManager::AudioMute(float val) {
  if (AudioSource* s = bgAduio.get()) s->volume = val * musicVolume_;
  for (const auto& h : {btnAduio, effectAduio})
    if (AudioSource* s = h.get()) s->volume = val * effectsVolume_;
}

}  // namespace hc
