/*
 * Keeps one chosen hero index and makes the info board, the preview stand and the material for the
 * game follow it. Each way of choosing goes through OnChooseRoleClick, and the ways into play end
 * in EnterGame, which sets the material again and loads the game scene. A bought hero stays
 * unlocked in the shared player config, while a rewarded video leaves the lock as it was.
 */
#include "ui/hero_choice_panel.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/hero_preview.h"
#include "ui/scene_loader.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(HeroChoicePanel);

namespace {
ManagerVars& Vars() { return GameManager::Instance()->Vars(); }
void SetActiveAt(SceneObject& root, std::string_view path, bool on) {
  if (SceneObject* o = root.Find(path)) o->SetActive(on);
}
}  // namespace

void HeroChoicePanel::OnShow() {
  SetPreview(world(), {{1, false}, {2, false}});
  OnChooseRoleClick(0);
}

void HeroChoicePanel::OnChooseRoleClick(int id) {
  log::Info("选择角色{}", id);
  // The id is held to 0..2 before the list check, so 3 becomes 2, and a list of two heroes then
  // logs an error and changes nothing.
  id = std::clamp(id, 0, 2);
  auto& skins = Vars().playerConfig.skinInfos;
  if (static_cast<size_t>(id) >= skins.size()) {
    log::Error("Manager.json: playerConfig.skinInfos has no hero {}", id);
    return;
  }
  if (SceneObject* group = Node("ChooseRoleBord/RoleGroup")) {
    if (SceneObject* prev = group->GetChild(static_cast<size_t>(chooseRole)))
      SetActiveAt(*prev, "Check", false);
    if (SceneObject* now = group->GetChild(static_cast<size_t>(id))) SetActiveAt(*now, "Check", true);
  }
  const SkinInfo hero = skins[static_cast<size_t>(id)];
  if (Text* name = Part<Text>("ChooseRoleBord/RoleName")) name->SetText(hero.name);
  SetActiveAt(object(), "NoHave", hero.isLock);
  SetActiveAt(object(), "PlayBtn", !hero.isLock);
  const std::pair<const char*, int> bars[] = {{"InFoBord/Info_01/File", hero.bloodLevel},
                                              {"InFoBord/Info_02/File", hero.attackLevel},
                                              {"InFoBord/Info_03/File", hero.speedLevel}};
  // Levels count in tenths of a bar, so a level of 7 fills 0.7.
  for (auto [path, level] : bars)
    if (Image* bar = Part<Image>(path)) bar->SetFillAmount(level / 10.0f);
  if (Text* price = Part<Text>("NoHave/Buy/Text")) price->SetText(std::to_string(hero.coinPay));
  // The old hero goes off before the new one comes on; in the other order, choosing the same hero
  // twice would leave the stand empty.
  SetPreview(world(), {{chooseRole, false}});
  chooseRole = id;
  Vars().playerConfig.nowUseMarital = hero.spriteMaritalTexture;
  SetPreview(world(), {{id, true}});
}

void HeroChoicePanel::OnBackClick() {
  log::Info("返回");
  Hide();
}

void HeroChoicePanel::OnPlayClick() {
  log::Info("开始游戏");
  const int m = static_cast<int>(Vars().gameType);
  const auto& skins = Vars().playerConfig.skinInfos;
  // The hero offered is one past the game mode: mode 1 offers hero 2. The offer is made just when
  // hero 0 is chosen and the offered hero is locked or not in the list.
  const size_t offered = static_cast<size_t>(m + 1);
  const bool offeredOwned = offered < skins.size() && !skins[offered].isLock;
  if (offeredOwned || chooseRole != 0) {
    EnterGame();
    return;
  }
  log::Info("MODE{}", m);
  OnChooseRoleClick(m + 1);
  SetActiveAt(object(), "UserStrengthInGame", true);
  ShowPreviewImage(object(), false);
}

void HeroChoicePanel::OnBuyClick() {
  log::Info("购买皮肤");
  auto& skins = Vars().playerConfig.skinInfos;
  SkinInfo& hero = skins[static_cast<size_t>(chooseRole)];
  // The price goes in as a negative amount, and a false result stops the purchase before the lock
  // is touched.
  if (!GameManager::Instance()->GetCoin(-hero.coinPay)) return;
  hero.isLock = false;
  FeatureTally::Note(world(), "heroBought");
  EnterGame();
}

void HeroChoicePanel::EnterGameSoon() {
  Handle<HeroChoicePanel> self = handle<HeroChoicePanel>();
  // The handle is tested again here, since the panel can go during the 0.1 s wait too.
  Invoke([self] { if (self) self->EnterGame(); }, 0.1f);
}

void HeroChoicePanel::OnFreeClick() {
  log::Info("免费使用英雄");
  if (AdsManager* ads = AdsManager::Instance())
    ads->ADSVideoShow(1, [this, self = handle<HeroChoicePanel>()] { if (self) EnterGameSoon(); },
                      "观看广告免费使用皮肤[" + std::to_string(chooseRole) + "]");
}

void HeroChoicePanel::OnYesClick() {
  log::Info("Yes");
  if (AdsManager* ads = AdsManager::Instance())
    ads->ADSVideoShow(1, [this, self = handle<HeroChoicePanel>()] { if (self) EnterGameSoon(); },
                      "使用更强的英雄进入游戏[" + std::to_string(chooseRole) + "]");
}

void HeroChoicePanel::OnNoClick() {
  log::Info("NO");
  // Declining the offer goes back to hero 0, so the game does not start with the hero that was
  // offered.
  OnChooseRoleClick(0);
  EnterGame();
}

void HeroChoicePanel::OnCloseClick() {
  log::Info("关闭");
  OnChooseRoleClick(static_cast<int>(Vars().gameType));
  SetActiveAt(object(), "UserStrengthInGame", false);
  ShowPreviewImage(object(), true);
}

void HeroChoicePanel::EnterGame() {
  log::Info("进入游戏");
  auto& skins = Vars().playerConfig.skinInfos;
  if (static_cast<size_t>(chooseRole) < skins.size())
    Vars().playerConfig.nowUseMarital = skins[static_cast<size_t>(chooseRole)].spriteMaritalTexture;
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSync("GameScene");
}

}  // namespace hc
