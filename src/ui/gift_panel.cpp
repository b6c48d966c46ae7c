/*
 * Delays the close button each time the panel is shown, and unlocks hero 1 when the rewarded
 * video's callback arrives. Both ways out end in OnCloseClick, which puts the menu's hero preview
 * back before hiding the panel.
 */
#include "ui/gift_panel.h"

#include "ads/ads_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/tween/tweens.h"
#include "ui/hero_preview.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(GiftPanel);

void GiftPanel::OnShow() {
  Button* close = BtnAt(0);
  if (!close) return;
  close->object().SetActive(false);
  ObjectRef closeRef = close->object().handle();
  Invoke([this, closeRef] {
    SceneObject* c = closeRef.get();
    if (!c) return;
    // Starting at zero scale before it is switched on lets the button grow in over 0.25 s.
    c->SetLocalScale({0, 0, 0});
    c->SetActive(true);
    world().Service<Tweens>().Scale(*c, 1.0f, 0.25f);
  }, showCloseBtnTime);
}

void GiftPanel::OnGetClick() {
  Handle<GiftPanel> self = handle<GiftPanel>();
  if (AdsManager* ads = AdsManager::Instance())
    ads->ADSVideoShow(1, [self] { if (self) self->Invoke("GetNewSkin", 0.1f); }, "获得签到皮肤");
}

void GiftPanel::GetNewSkin() {
  auto& skins = GameManager::Instance()->Vars().playerConfig.skinInfos;
  // A shorter skin list unlocks nothing, yet the panel still closes.
  if (skins.size() > 1) skins[1].isLock = false;
  FeatureTally::Note(world(), "giftClaimed");
  OnCloseClick();
}

void GiftPanel::OnCloseClick() {
  SetPreview(world(), {{0, true}, {1, false}});
  ShowPreviewImage(object(), true);
  Hide();
}

}  // namespace hc
