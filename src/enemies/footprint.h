#pragma once
// A mech's footprint: for its first 0.05 s its box trigger crushes every car and enemy under it
// ("BeAttack" with `diamage`), each once; then the trigger goes off and the footprint is removed 2 s later.
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

class Footprint : public Behaviour {
 public:
  int diamage = 800;
  HC_FIELDS(Footprint, diamage)
  HC_CONTENT_KEY("ISFootFit")

  static constexpr float kCrushSeconds = 0.05f;
  static constexpr float kRemoveAfter = 2;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Sequence Stamp();
  bool crushing_ = true;
  std::vector<ObjectRef> crushed_;
};

}  // namespace hc
