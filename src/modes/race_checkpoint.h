#pragma once
// A checkpoint of a race run. Only the next checkpoint is shown: touching one shows the one after it;
// touching the last completes the run ("Mession Succeed"), which is removed and placed again 15 s later.
#include "platform/behaviour.h"

namespace hc {

class RaceCheckpoint : public Behaviour {
 public:
  int index = 0;  // the race, set on the last checkpoint of each run
  HC_FIELDS(RaceCheckpoint, index)
  HC_CONTENT_KEY("MessionEndItem")

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hc
