#pragma once
// The hero choice: each hero's name, price and three stat bars; buying a locked hero with coins, using it
// once for a rewarded video, the offer of a stronger hero before the game starts, and the way into the game.
#include "ui/base_panel.h"

namespace hc {

class HeroChoicePanel : public BasePanel {
 public:
  HC_FIELDS_BASE(HeroChoicePanel, BasePanel)
  HC_CONTENT_KEY("ChooseRolePanel")
  HC_OPERATIONS(OnChooseRoleClick, OnBackClick, OnPlayClick, OnBuyClick, OnFreeClick, OnYesClick, OnNoClick,
                OnCloseClick, EnterGame)

  void OnChooseRoleClick(int id);
  void OnBackClick();
  void OnPlayClick();
  void OnBuyClick();
  void OnFreeClick();
  void OnYesClick();
  void OnNoClick();
  void OnCloseClick();
  void EnterGame();

  int chosen() const { return chooseRole; }

 protected:
  void OnShow() override;

 private:
  void EnterGameSoon();
  int chooseRole = 0;
};

}  // namespace hc
