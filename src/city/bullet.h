#pragma once
// A short-lived object (a spent shell, a spark) that removes itself 2 s after it is created.
#include "platform/behaviour.h"

namespace hc {

class Bullet : public Behaviour {
 public:
  static constexpr float kLife = 2;
  HC_FIELDS(Bullet)
  void Awake() override;
};

}  // namespace hc
