/*
 * Keeps a slider, the sound being played and the stored setting in step. Awake subscribes to the
 * Slider on the same object and OnEnable fills in the current volume. From then on each change
 * runs through Changed to the audio manager, or straight to the store while there is no manager.
 */
#include "ui/volume_slider.h"

#include <algorithm>
#include <cmath>

#include "core/audio_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(VolumeSlider);

void VolumeSlider::Awake() {
  if (channel != "music" && channel != "effects")
    log::Error("VolumeSlider on \"{}\": channel \"{}\" is neither \"music\" nor \"effects\"; it sets the music",
               object().name(), channel);
  Slider* slider = object().GetBehaviour<Slider>();
  if (!slider) {
    log::Error("VolumeSlider on \"{}\": no Slider beside it", object().name());
    return;
  }
  // The lambda holds this, so OnDestroy has to take it off the slider again.
  listener_ = slider->onValueChanged.AddListener([this](float v) { Changed(v); });
  listening_ = true;
}

void VolumeSlider::OnDestroy() {
  // Still false when Awake found no Slider, and then listener_ names no subscription.
  if (!listening_) return;
  if (Slider* slider = object().GetBehaviour<Slider>()) slider->onValueChanged.RemoveListener(listener_);
}

void VolumeSlider::OnEnable() {
  // What the manager plays at, else what the store keeps (the menu may show before any sound is made).
  float v = 1;
  if (AudioManager* audio = AudioManager::Instance())
    v = music() ? audio->musicVolume() : audio->effectsVolume();
  else
    v = AudioManager::StoredVolume(world().Service<Preferences>().store(),
                                   music() ? AudioManager::kMusicVolumeKey : AudioManager::kEffectsVolumeKey);
  // A notification here would come back through Changed and save a volume nobody moved.
  if (Slider* slider = object().GetBehaviour<Slider>()) slider->SetValueWithoutNotify(v);
  ShowValue(v);
}

void VolumeSlider::Changed(float value) {
  ShowValue(value);
  if (AudioManager* audio = AudioManager::Instance()) {
    // Both volumes are saved together, so the channel that did not move is passed at its present
    // value.
    audio->SaveVolumes(music() ? value : audio->musicVolume(), music() ? audio->effectsVolume() : value);
    return;
  }
  SettingsStore& store = world().Service<Preferences>().store();
  // 0.4567 is stored as 0.457 and 1.2 as 1.000; NaN, which std::clamp would let through, becomes
  // 1.
  store.SetString(music() ? AudioManager::kMusicVolumeKey : AudioManager::kEffectsVolumeKey,
                  fmt::format("{:.3f}", std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f));
}

void VolumeSlider::ShowValue(float value) {
  if (Text* t = valueText.get()) t->text = fmt::format("{}%", static_cast<int>(std::lround(value * 100)));
}

}  // namespace hc
