#pragma once
// The gift: the sign-in hero for a rewarded video. Its close button appears a moment after it opens.
#include "ui/base_panel.h"

namespace hc {

class GiftPanel : public BasePanel {
 public:
  float showCloseBtnTime = 1;
  HC_FIELDS_BASE(GiftPanel, BasePanel, showCloseBtnTime)
  HC_OPERATIONS(OnGetClick, OnCloseClick, GetNewSkin)

  void OnGetClick();
  void OnCloseClick();
  void GetNewSkin();

 protected:
  void OnShow() override;
};

}  // namespace hc
