#pragma once
// The achievement list of the menu: each finished achievement can be claimed once for a fixed reward.
#include "ui/base_panel.h"

namespace hc {

class AchievementPanel : public BasePanel {
 public:
  static constexpr float kRowSpacing = 110;
  int achievementReward = 100;
  ObjectRef achievement;  // one row
  HC_FIELDS_BASE(AchievementPanel, BasePanel, achievementReward, achievement)
  HC_OPERATIONS(OnCloseClick)

  void InitPanelType() override;
  void OnCloseClick() { Hide(); }
  SceneObject* Row(size_t i) const { return i < rows_.size() ? rows_[i].get() : nullptr; }

 private:
  void Claim(size_t record, ObjectRef row);
  std::vector<ObjectRef> rows_;
};

}  // namespace hc
