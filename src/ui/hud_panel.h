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

class HudPanel : public BasePanel {
 public:
  Handle<Image> bloodImg;
  Handle<Image> lvImg;
  Handle<Image> cirImg;
  Handle<Text> coin;
  NormalSkillType normalAttackType = NormalSkillType::Gatling;
  SpecialSkillType specialAttackType = SpecialSkillType::Rocket;
  HC_FIELDS_BASE(HudPanel, BasePanel, bloodImg, lvImg, cirImg, coin, (normalAttackType, "puTongFitType"),
                 (specialAttackType, "superFitType"))
  HC_CONTENT_KEY("MainPanel")
  HC_OPERATIONS(OnSkillBtnDown, (OnAttackSwitchBtnDown, "OnFitSwichBtnDown"),
                (OnSpecialSwitchBtnDown, "OnSuperFitSwichBtnDown"), (OnAttackBtnDown, "OnFitBtnDown"),
                OnClearCirmleBtnDown,
                OnSettingBtnDown, OnUPISBtnDown, OnDownISBtnDown, OnRocketIsBtnDown, (IsAttackStart, "IsFitStart"),
                (IsAttackStartEnd, "IsFitStartEnd"),
                (OnMissionOkBtnDown, "OnMessionOkBtnDown"), OnBloodChange, OnExpChange, OnCirChange, OnCoinChange,
                GeyThingBtn,
                ThrowThingBtn, (HideMission, "HideMession"))

  static constexpr int kCooldownSteps = 50;
  static constexpr int kClearCrimePrice = 1000;

  void InitPanelType() override;
  void OnDestroy() override;
  void Update() override;

  void OnSkillBtnDown(int id);
  void OnAttackSwitchBtnDown();
  void OnSpecialSwitchBtnDown();
  void OnAttackBtnDown();
  void OnClearCirmleBtnDown();
  void OnSettingBtnDown();
  void OnUPISBtnDown();
  void OnDownISBtnDown();
  void OnRocketIsBtnDown();
  void IsAttackStart();
  void IsAttackStartEnd();
  void OnMissionOkBtnDown();
  void OnBloodChange(int INDEX);
  void OnExpChange();
  void OnCirChange();
  void OnCoinChange();
  // The melee hero's props: pick up (or tear a burning tank's gun off) and throw.
  void GeyThingBtn();
  void ThrowThingBtn();

  void InintJiNenngBtn();
  void StartJiNnegFree(int iceLength, Button* button);
  void MissionUIShow(std::string info);
  void HideMission();
  bool missionShowing() const { return missionShow; }

 protected:
  void OnHide() override;

 private:
  Sequence Cooldown(int iceLength, Handle<Button> button);
  Sequence ClearCrimeAfterKills();
  void Cool(int buttonIndex);
  void SetGroup(std::string_view name, bool on);
  void ShowMechHealth();
  void ShowHits();
  void ShowPropButtons();
  static constexpr double kPropLookSeconds = 0.1;
  double nextPropLook_ = 0;
  int lastHP_ = -1;
  float hitFlash_ = 0;
  float hitArrow_ = 0;
  float hitSoundWait_ = 0;
  static constexpr float kHitSoundGap = 0.12f;
  SceneObject* Crosshair() const;
  ObjectRef missionBoard;
  bool missionShow = false;
  bool listening_ = false;
  std::vector<Handle<Button>> cooling_;
};

}  // namespace hc
