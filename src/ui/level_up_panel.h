#pragma once
// The level-up reward of the game scene: on each level-up the player takes coins, a normal-skill upgrade, a
// special-skill upgrade or a new special skill, plainly or doubled through a rewarded video.
#include <functional>
#include <string>

#include "core/config_records.h"
#include "ui/base_panel.h"

namespace hc {

class LevelUpPanel : public BasePanel {
 public:
  int giftCoinConfig = 500;
  int giftCoinTurnsConfig = 2;
  HC_FIELDS_BASE(LevelUpPanel, BasePanel, giftCoinConfig, giftCoinTurnsConfig)
  HC_CONTENT_KEY("RankUpPanel")
  HC_OPERATIONS(OnGetCoinBtnDown, (OnDefaultSkillLvUpBtnDown, "OnDefcultSkillLvUPBtnDown"), OnSkillLvUPBtnDown,
                OnNewSkillUnLockBtnDown)

  void InitPanelType() override;
  void OnDestroy() override;
  void InitSkill();
  void OnGetCoinBtnDown(int isVideo);
  void OnDefaultSkillLvUpBtnDown(int isVideo);
  void OnSkillLvUPBtnDown(int isVideo);
  void OnNewSkillUnLockBtnDown();

  int offeredSpecial() const { return lvSkillIndex; }
  int offeredNormal() const { return lvDefaultIndex; }

 protected:
  void OnShow() override { InitSkill(); }

 private:
  void OnLevelUp() { Show(); }
  // A video choice closes the panel when its reward comes: a video that is not ready or is closed early
  // leaves the panel open, so the level-up is not lost.
  void Video(const std::string& summary, std::function<void(LevelUpPanel&)> reward);
  std::vector<SkillInfo>& Normal();
  std::vector<SkillInfo>& Special();
  int lvSkillIndex = 0;
  int lvDefaultIndex = 0;
  bool listening_ = false;
};

}  // namespace hc
