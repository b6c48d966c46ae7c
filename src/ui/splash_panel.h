#pragma once
// The splash: after a short wait it sends the player on to the menu scene.
#include "platform/behaviour.h"
#include "platform/ui/text.h"

namespace hc {

class SplashPanel : public Behaviour {
 public:
  float enterTime = 2;
  Handle<Text> versionTxt;
  HC_FIELDS(SplashPanel, enterTime, versionTxt)
  HC_CONTENT_KEY("LodingPanel")
  HC_OPERATIONS((LoadingGame, "LodingGame"))

  void Start() override { Invoke("LodingGame", enterTime); }
  void LoadingGame();
};

}  // namespace hc
