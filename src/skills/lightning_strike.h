#pragma once
// A lightning strike: when it shows, its box trigger is live for 0.5 s and hurts every enemy or car that
// enters it by `diamage`; half a second after the trigger goes off the strike hides itself.
#include "platform/behaviour.h"

namespace hc {

class LightningStrike : public Behaviour {
 public:
  int diamage = 400;
  HC_FIELDS(LightningStrike, diamage)
  HC_CONTENT_KEY("LightingCtrl")
  HC_OPERATIONS((InitExitTrigger, "InitExcitTrigger"), HideFx)

  static constexpr float kLiveSeconds = 0.5f;
  static constexpr float kHideAfter = 0.5f;

  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
  void InitExitTrigger();
  void HideFx();

 private:
  ScheduledCallId pending_;
};

}  // namespace hc
