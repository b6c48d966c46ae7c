#pragma once
// The siege: in SIEGE_GAME the crime level is held at its top from the first frame, the top level's force
// is raised (7 soldiers and 3 armoured cars kept alive) and crime points keep piling up. It sits on the
// enemy spawner's object and changes nothing in the other modes. The play ends only in game over.
#include "platform/behaviour.h"

namespace hc {

class SiegeCtrl : public Behaviour {
 public:
  HC_FIELDS(SiegeCtrl)
  HC_CONTENT_KEY("ForEverCtrl")

  static constexpr int kTopCrimeLevel = 5;
  static constexpr int kSiegeSoldiers = 7;
  static constexpr int kSiegeArmoredCars = 3;
  static constexpr float kHoldAgainAfter = 5;

  void Start() override;
  void Update() override;

 private:
  Sequence HoldCrimeLevel();
  bool siege_ = false;
};

}  // namespace hc
