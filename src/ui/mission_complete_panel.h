#pragma once
// Mission complete: shows the level reward (and its multiple for a rewarded video), pays it, advances the
// run's level counter and plays the next level, or goes home.
#include "ui/base_panel.h"

namespace hc {

class MissionCompletePanel : public BasePanel {
 public:
  int getCoinTurns = 3;
  HC_FIELDS_BASE(MissionCompletePanel, BasePanel, getCoinTurns)
  HC_CONTENT_KEY("MessionPanel")
  HC_OPERATIONS(OnNextBtnDown, OnGetMoreBtnDown, GetMoreCoin, OnHomeBtnDown)

  void Awake() override;
  void OnNextBtnDown();
  void OnGetMoreBtnDown();
  void GetMoreCoin();
  void OnHomeBtnDown();

  // The reward of the level being finished (the last entry for a counter past the end of the table).
  int Reward() const;

 protected:
  void OnShow() override;

 private:
  void Advance(int multiplier);
  bool leaving_ = false;  // one payment per finished level, however often the buttons are pressed
};

}  // namespace hc
