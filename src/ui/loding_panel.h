#pragma once
// The splash: after a short wait it sends the player on to the menu scene.
#include "platform/behaviour.h"
#include "platform/ui/text.h"

namespace hc {

class LodingPanel : public Behaviour {
 public:
  float enterTime = 2;
  Handle<Text> versionTxt;
  HC_FIELDS(LodingPanel, enterTime, versionTxt)
  HC_OPERATIONS(LodingGame)

  void Start() override { Invoke("LodingGame", enterTime); }
  void LodingGame();
};

}  // namespace hc
