#pragma once
// A volume slider of the settings panel: the music's or the effects'. It shows the volume the settings
// store keeps when it is shown; dragging it changes what plays at once and stores the new volume.
#include <string>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hc {

class VolumeSlider : public Behaviour {
 public:
  std::string channel = "music";  // "music" or "effects"
  Handle<Text> valueText;         // optional: the volume in percent
  HC_FIELDS(VolumeSlider, channel, valueText)

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Changed(float value);
  void ShowValue(float value);
  bool music() const { return channel != "effects"; }
  ListenerId listener_{};
  bool listening_ = false;
};

}  // namespace hc
