#pragma once
// Settings, in the menu and in the game: sound and shake switches, and the way home. The game stands still
// while it is shown.
#include "ui/base_panel.h"

namespace hc {

class SettingsPanel : public BasePanel {
 public:
  HC_FIELDS_BASE(SettingsPanel, BasePanel)
  HC_CONTENT_KEY("SettingPanel")
  HC_OPERATIONS(OnSettingSourceClick, OnSettingShakingClick, OnCloseClick, OnHomeBtnDown)

  void OnSettingSourceClick();
  void OnSettingShakingClick();
  void OnCloseClick() { Hide(); }
  void OnHomeBtnDown();

 protected:
  bool StopsGame() const override { return true; }

 private:
  void ShowCheck(size_t entry, bool on);
};

}  // namespace hc
