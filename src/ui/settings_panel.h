#pragma once
// Settings, in the menu and in the game: sound and shake switches, the language and the difficulty (each a
// click to the next choice, kept in the settings store), and the way home. The game stands still while it
// is shown.
#include "ui/base_panel.h"

namespace hc {

class SettingsPanel : public BasePanel {
 public:
  HC_FIELDS_BASE(SettingsPanel, BasePanel)
  HC_CONTENT_KEY("SettingPanel")
  HC_OPERATIONS(OnSettingSourceClick, OnSettingShakingClick, OnCloseClick, OnHomeBtnDown, OnSettingLanguageClick,
                OnSettingDifficultyClick)

  void OnSettingSourceClick();
  void OnSettingShakingClick();
  void OnCloseClick() { Hide(); }
  void OnHomeBtnDown();
  void OnSettingLanguageClick();
  void OnSettingDifficultyClick();

 protected:
  bool StopsGame() const override { return true; }

 protected:
  void OnShow() override { ShowChoices(); }

 private:
  void ShowCheck(size_t entry, bool on);
  void ShowChoices();
};

}  // namespace hc
