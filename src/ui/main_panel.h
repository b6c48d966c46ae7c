#pragma once
// The HUD of the game scene: hit points, experience, crime level and coins each frame; the skill, attack,
// flight and mech buttons routed to the hero's controllers; the button cooldowns; the clearing of the crime
// level for coins; and the mission board that shows texts sent through the event center.
#include <string>
#include <vector>

#include "core/skill_kinds.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/base_panel.h"

namespace hc {

class MainPanel : public BasePanel {
 public:
  Handle<Image> bloodImg;
  Handle<Image> lvImg;
  Handle<Image> cirImg;
  Handle<Text> coin;
  NormalSkillType puTongFitType = NormalSkillType::加特林;
  SpecialSkillType superFitType = SpecialSkillType::火箭弹;
  HC_FIELDS_BASE(MainPanel, BasePanel, bloodImg, lvImg, cirImg, coin, puTongFitType, superFitType)
  HC_OPERATIONS(OnSkillBtnDown, OnFitSwichBtnDown, OnSuperFitSwichBtnDown, OnFitBtnDown, OnClearCirmleBtnDown,
                OnSettingBtnDown, OnUPISBtnDown, OnDownISBtnDown, OnRocketIsBtnDown, IsFitStart, IsFitStartEnd,
                OnMessionOkBtnDown, OnBloodChange, OnExpChange, OnCirChange, OnCoinChange, GeyThingBtn,
                ThrowThingBtn, HideMession)

  static constexpr int kCooldownSteps = 50;
  static constexpr int kClearCrimePrice = 1000;

  void InitPanelType() override;
  void OnDestroy() override;
  void Update() override;

  void OnSkillBtnDown(int id);
  void OnFitSwichBtnDown();
  void OnSuperFitSwichBtnDown();
  void OnFitBtnDown();
  void OnClearCirmleBtnDown();
  void OnSettingBtnDown();
  void OnUPISBtnDown();
  void OnDownISBtnDown();
  void OnRocketIsBtnDown();
  void IsFitStart();
  void IsFitStartEnd();
  void OnMessionOkBtnDown();
  void OnBloodChange(int INDEX);
  void OnExpChange();
  void OnCirChange();
  void OnCoinChange();
  void GeyThingBtn() {}
  void ThrowThingBtn() {}

  void InintJiNenngBtn();
  void StartJiNnegFree(int iceLength, Button* button);
  void MessionUIShow(std::string info);
  void HideMession();
  bool messionShowing() const { return messionShow; }

 protected:
  void OnHide() override;

 private:
  Sequence Cooldown(int iceLength, Handle<Button> button);
  Sequence ClearCrimeAfterKills();
  void Cool(int buttonIndex);
  void SetGroup(std::string_view name, bool on);
  SceneObject* Crosshair() const;
  ObjectRef messionBord;
  bool messionShow = false;
  bool listening_ = false;
  std::vector<Handle<Button>> cooling_;
};

}  // namespace hc
