#pragma once
// The main menu over the hero preview: the coin balance and the ways on - the three game modes, the new
// game, the daily sign-in, the achievements and the settings.
#include "platform/ui/text.h"
#include "ui/base_panel.h"

namespace hc {

class MenuPanel : public BasePanel {
 public:
  Handle<Text> coin;
  HC_FIELDS_BASE(MenuPanel, BasePanel, coin)
  HC_CONTENT_KEY("ManuePanel")
  HC_OPERATIONS(OnSignClick, OnAchiveClick, OnGtaGameClick, OnMissionGameClick, OnSiegeGameClick, OnNewGameClick,
                OnSettingClick, OnGiftClick)

  void InitPanelType() override;
  void Update() override;

  void OnSignClick();
  void OnAchiveClick();
  void OnGtaGameClick();
  void OnMissionGameClick();
  void OnSiegeGameClick();
  void OnNewGameClick();
  void OnSettingClick();
  // The gift button: the gift panel, with the hero it offers on the stand.
  void OnGiftClick();
};

}  // namespace hc
