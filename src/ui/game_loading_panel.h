#pragma once
// A loading screen panel: registers like every panel and then shows itself.
#include "ui/base_panel.h"

namespace hc {

class GameLoadingPanel : public BasePanel {
 public:
  HC_FIELDS_BASE(GameLoadingPanel, BasePanel)
  void InitPanelType() override {
    BasePanel::InitPanelType();
    Show();
  }
};

}  // namespace hc
