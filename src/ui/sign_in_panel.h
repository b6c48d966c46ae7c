#pragma once
// The daily sign-in of the menu: a calendar of days, one claim per calendar day of the device clock (coins,
// or the sign-in hero), optionally multiplied by a rewarded video. It opens by itself on the first menu load
// of a new day.
#include <string>
#include <vector>

#include "ui/base_panel.h"
#include "ui/sign_in_day.h"

namespace hc {

class SignInPanel : public BasePanel {
 public:
  std::vector<SignInDay> signItem;
  int videoTurns = 2;
  ObjectRef signItemSlot;
  HC_FIELDS_BASE(SignInPanel, BasePanel, signItem, videoTurns, signItemSlot)
  HC_CONTENT_KEY("SignPanel")
  HC_OPERATIONS(OnGetClick, OnMoultipleGetClick, OnCloseClick, GetMoreCoin)

  void InitPanelType() override;
  void OnGetClick();
  void OnMoultipleGetClick();
  void OnCloseClick();
  void GetMoreCoin();
  bool IsNewDaySign();
  void GetReward(SignItemRewardType type, int count);

  // Today's date as the record stores it, "yyyy:MM:dd".
  std::string Today() const;
  SceneObject* todaySlot() const { return signItemTodayGo.get(); }

 private:
  void Claim(int multiplier);
  void ApplyLook(SceneObject& slot, const SpriteRef& bg, const Color& label, const Color& reward);
  bool isChaPing = false;
  SignInDay signItemToday;
  ObjectRef signItemTodayGo;
};

}  // namespace hc
