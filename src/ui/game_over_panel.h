#pragma once
// Game over: opens when the hero's hit points run out and stands the game still; a rewarded video revives
// the hero with full hit points, or the player goes home.
#include "ui/base_panel.h"

namespace hc {

class GameOverPanel : public BasePanel {
 public:
  HC_FIELDS_BASE(GameOverPanel, BasePanel)
  HC_OPERATIONS(OnRevivalBtnClick, Revival, OnHomeBtnClick)

  void InitPanelType() override;
  void OnDestroy() override;
  void OnRevivalBtnClick();
  void Revival();
  void OnHomeBtnClick();

 protected:
  bool StopsGame() const override { return true; }
  // The panel really coming up (never its scene's first switch-on): the run's death count.
  void OnShow() override;

 private:
  void OnGameOver() { Show(); }
  bool listening_ = false;
};

}  // namespace hc
