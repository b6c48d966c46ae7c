/*
 * Builds the sign-in calendar and pays the reward of the day on offer. InitPanelType compares the
 * clock's day with the stored record, reopens the claim on a new day and clones one slot per
 * entry, keeping today's entry and slot for later. Both reward buttons end in Claim, one directly
 * and one after a video; Claim works out the amount and GetReward marks the day as signed and
 * pays. While isSign is false, signDayCount is the index of the entry on offer.
 */
#include "ui/sign_in_panel.h"

#include <charconv>

#include "ads/ads_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/hero_preview.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SignInPanel);

namespace {
// Needs a live game manager. The reference leads into its shared vars, so writes through it change
// the record itself.
SignConfig& Sign() { return GameManager::Instance()->Vars().signConfig; }

// A stored day in the fixed "yyyy:MM:dd" form (which also compares in date order as text).
bool IsDayText(const std::string& s) {
  // The length is tested first, so the indexes up to 9 below stay in range. Only the shape is
  // checked: "0000:99:99" passes.
  if (s.size() != 10 || s[4] != ':' || s[7] != ':') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// The whole text must be consumed: "50" gives 50, while "50x", an empty text or a number too large
// for int is refused. After "50x" out already holds 50, so use it only when the result is true.
bool ParseWhole(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

void SetText(SceneObject& slot, std::string_view path, const std::string& s) {
  if (SceneObject* o = slot.Find(path))
    if (Text* t = o->GetBehaviour<Text>()) t->SetText(s);
}
}  // namespace

std::string SignInPanel::Today() const {
  LocalDateTime now = world().clock().Now();
  char buf[16];
  // The zero padding keeps the text in date order; without it month 9 would sort after month 10.
  std::snprintf(buf, sizeof buf, "%04d:%02d:%02d", now.year, now.month, now.day);
  return buf;
}

// Only reads the record; InitPanelType stores the new day. A stored text that is not in day form
// skips the clock check and counts as a new day.
bool SignInPanel::IsNewDaySign() {
  const std::string today = Today();
  const std::string& stored = Sign().signDay;
  if (stored == today) return false;
  if (IsDayText(stored) && stored > today) {
    // The record is ahead of the device clock (the clock was set back): no second claim for a day already
    // paid, and the record keeps its day so the progress stays.
    log::Warning("签到: the stored day {} is after today {}; no new sign-in", stored, today);
    return false;
  }
  return true;
}

// Children are found by name and a missing one is skipped, so a slot template may leave some out.
void SignInPanel::ApplyLook(SceneObject& slot, const SpriteRef& bg, const Color& label, const Color& reward) {
  if (SceneObject* o = slot.Find("Bg"))
    if (Image* i = o->GetBehaviour<Image>()) i->SetSprite(bg);
  if (SceneObject* o = slot.Find("SignDay"))
    if (Text* t = o->GetBehaviour<Text>()) t->color = label;
  for (const char* p : {"RewardCount", "RewardCountInfo"})
    if (SceneObject* o = slot.Find(p))
      if (Text* t = o->GetBehaviour<Text>()) t->color = reward;
}

void SignInPanel::InitPanelType() {
  BasePanel::InitPanelType();
  SignConfig& sign = Sign();
  // This has to come before the slots are built, because the loop picks today's slot by isSign.
  // Another call on the same day skips this block, yet an unclaimed day stays open, as isSign is
  // still false.
  if (IsNewDaySign()) {
    sign.isSign = false;
    sign.signDay = Today();
    Show();
    SetPreview(world(), {{1, true}, {0, false}, {2, false}});
  }
  SceneObject* holder = Node("SignItemTrans");
  SceneObject* tpl = signItemSlot.get();
  bool today = false;
  if (holder && tpl) {
    for (size_t i = 0; i < signItem.size(); ++i) {
      const SignInDay& item = signItem[i];
      SceneObject* slot = world().Clone(*tpl, holder);
      slot->SetActive(true);
      slot->SetLocalPosition(item.bornPos);
      SetText(*slot, "SignDay", item.signDayShow);
      SetText(*slot, "RewardCountInfo", item.rewardContShowInfo);
      SetText(*slot, "RewardCount", item.rewardContShow);
      if (SceneObject* o = slot->Find("GiftIcon"))
        if (Image* icon = o->GetBehaviour<Image>()) {
          icon->SetSprite(item.sprite);
          icon->SetNativeSize();
        }
      const int day = static_cast<int>(i);
      // With signDayCount 2 and isSign false, entries 0 and 1 get the beSign look, entry 2 becomes
      // today's and entries from 3 on get the noSign look.
      if (day > sign.signDayCount) {
        ApplyLook(*slot, item.noSignSprite, item.noSignColor, item.noRewardColor);
      } else if (day != sign.signDayCount || sign.isSign) {
        ApplyLook(*slot, item.beSignSprite, item.beSignColor, item.beRewardColor);
      } else {
        ApplyLook(*slot, item.isSignSprite, item.isSignColor, item.isRewardColor);
        signItemToday = item;
        signItemTodayGo = slot->handle();
        today = true;
      }
    }
  } else if (!tpl) {
    log::Error("{}: signItemSlot is not set; the calendar stays empty", object().name());
  }
  // With nothing to claim, buttons 0 and 2 are switched off, the same two that GetReward switches
  // off after paying.
  if (!today) {
    for (size_t b : {size_t{0}, size_t{2}})
      if (Button* button = BtnAt(b)) button->SetInteractable(false);
  }
}

void SignInPanel::GetReward(SignItemRewardType type, int count) {
  SignConfig& sign = Sign();
  sign.isSign = true;
  FeatureTally::Note(world(), "signIn");
  // Stops at index 6: 5 becomes 6, and 6 stays 6.
  sign.signDayCount = std::min(sign.signDayCount + 1, 6);
  if (SceneObject* slot = signItemTodayGo.get())
    ApplyLook(*slot, signItemToday.beSignSprite, signItemToday.beSignColor, signItemToday.beRewardColor);
  for (size_t b : {size_t{0}, size_t{2}})
    if (Button* button = BtnAt(b)) button->SetInteractable(false);
  // A skin reward unlocks skin entry 1 and ignores count; any other type passes count to GetCoin.
  if (type == SignItemRewardType::SKIN) {
    auto& skins = GameManager::Instance()->Vars().playerConfig.skinInfos;
    if (skins.size() > 1) skins[1].isLock = false;
  } else {
    GameManager::Instance()->GetCoin(count);
  }
}

void SignInPanel::Claim(int multiplier) {
  // One claim per day, whichever button paid it.
  if (!signItemTodayGo || Sign().isSign) return;
  int count = 1;
  // Only coins are multiplied: "50" with multiplier 2 pays 100. A text that is no whole number
  // returns before GetReward, so the day stays unsigned.
  if (signItemToday.signItemRewardType == SignItemRewardType::COIN) {
    if (!ParseWhole(signItemToday.rewardContShow, count)) {
      log::Error("{}: the sign-in reward \"{}\" is not a whole number of coins", object().name(),
                 signItemToday.rewardContShow);
      return;
    }
    count *= multiplier;
  }
  GetReward(signItemToday.signItemRewardType, count);
}

void SignInPanel::OnGetClick() {
  log::Info("点击Get");
  if (AdsManager* ads = AdsManager::Instance()) ads->ADSInterstitialShow("无");
  Claim(1);
}

void SignInPanel::OnMoultipleGetClick() {
  log::Info("点击多倍签到奖励");
  // The callback holds a handle instead of this, so a video that ends after the panel is gone does
  // nothing.
  Handle<SignInPanel> self = handle<SignInPanel>();
  if (AdsManager* ads = AdsManager::Instance())
    ads->ADSVideoShow(1, [self] { if (self) self->Invoke("GetMoreCoin", 0.1f); }, "签到多倍金币");
}

void SignInPanel::GetMoreCoin() { Claim(videoTurns); }

void SignInPanel::OnCloseClick() {
  log::Info("点击关闭签到奖励");
  Hide();
  SetPreview(world(), {{0, true}, {1, false}, {2, false}});
  ShowPreviewImage(object(), true);
  // isChaPing starts false, so the first close shows no interstitial and later ones do.
  if (isChaPing)
    if (AdsManager* ads = AdsManager::Instance()) ads->ADSInterstitialShow("无");
  isChaPing = true;
}

}  // namespace hc
