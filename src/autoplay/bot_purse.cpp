// What the bot does with its coins, as a player saving up does: once a game, hunted at a high crime level,
// it pays the HUD's clear-crime button; and once its purse holds the price of a hero it does not own, it
// goes home (the settings' home button in the city, the complete panel's home button after a mission
// level), picks that hero in the hero choice and buys it.
#include "autoplay/autoplay_bot.h"
#include "core/manager_vars.h"

namespace hc::autoplay {

namespace {
const std::string kHud = "GameUI/Canvas/MainPanel";
const std::string kGameSettings = "GameUI/Canvas/SettingPanel";
const std::string kMissionDone = "GameUI/Canvas/MessionPanel";
// The crime level at which the bot, hunted, pays to have it cleared.
constexpr int kClearAtCrime = 3;
}  // namespace

int AutoplayBot::HeroToBuy() const {
  const PlayerConfig& p = ManagerVars::GetManagerVars().playerConfig;
  int best = -1;
  // The hero choice shows the first three heroes.
  for (size_t i = 1; i < p.skinInfos.size() && i < 3; ++i)
    if (p.skinInfos[i].isLock && p.skinInfos[i].coinPay <= p.coin &&
        (best < 0 || p.skinInfos[i].coinPay < p.skinInfos[static_cast<size_t>(best)].coinPay))
      best = static_cast<int>(i);
  return best;
}

bool AutoplayBot::ClearCrimeWhenHunted(ScreenView& view) {
  if (clearedCrimeThisGame_) return false;
  const PlayerConfig& p = ManagerVars::GetManagerVars().playerConfig;
  if (p.PlayerCrimeLv < kClearAtCrime) return false;
  if (!TapIfReachable(view, kHud + "/ClearCrimeGroup/ClearCrimeBtn")) return false;
  clearedCrimeThisGame_ = true;
  return true;
}

bool AutoplayBot::GoShopping(ScreenView& view) {
  if (heroBoughtThisRun_ || settings_.mode == "siege") return false;
  if (!shopping_) {
    // A race is run to its end first.
    if (HeroToBuy() < 0 || frame_ - racingFrame_ < FramesOf(2)) return false;
    shopping_ = true;
  }
  // After a mission level the complete panel leads home; in the city the settings do.
  if (view.Shown(kMissionDone)) return TapIfReachable(view, kMissionDone + "/HomeBtn") || true;
  if (view.Shown(kGameSettings)) return TapIfReachable(view, kGameSettings + "/HomeBtn") || true;
  if (settings_.mode != "gta") return false;
  return TapIfReachable(view, kHud + "/SettingBtn");
}

bool AutoplayBot::ShopForHero(ScreenView& view) {
  if (!shopping_) return false;
  const std::string panel = "Canvas/ChooseRolePanel";
  const int hero = HeroToBuy();
  if (hero < 0) {
    shopping_ = false;  // bought, or the purse no longer holds it
    return false;
  }
  if (!shopPicked_) {
    if (TapIfReachable(view, panel + "/ChooseRoleBord/RoleGroup/Role" + std::to_string(hero))) shopPicked_ = true;
    return true;
  }
  if (TapIfReachable(view, panel + "/NoHave/Buy")) {
    shopping_ = false;
    heroBoughtThisRun_ = true;
    heroPicked_ = true;
  }
  return true;
}

}  // namespace hc::autoplay
