#pragma once
// A short-lived object (a spent shell, a spark) that removes itself (or goes back to the pool) 2 s after it is switched on.
#include "platform/behaviour.h"

namespace hc {

class SpentShell : public Behaviour {
 public:
  static constexpr float kLife = 2;
  HC_FIELDS(SpentShell)
  HC_CONTENT_KEY("Bullet")
  void OnEnable() override;
};

}  // namespace hc
