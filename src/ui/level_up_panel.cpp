/*
 * Turns a LevelUP event into an offer and applies the player's choice. Showing the panel runs
 * InitSkill, which picks one normal and one special skill and keeps their indices; the button
 * handlers later use those indices, so InitSkill must run before them. A plain choice changes the
 * record and hides the panel at once, while a video choice passes its reward to Video, which runs
 * it from the ad's callback.
 */
#include "ui/level_up_panel.h"

#include "ads/ads_manager.h"
#include "core/event_center.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/ui/image.h"
#include "ui/hud_panel.h"
#include "ui/ui_manager.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(LevelUpPanel);

namespace {
ManagerVars& Vars() { return GameManager::Instance()->Vars(); }
bool Hulk() { return Vars().gameDefaultConfig.isHulk; }

// The strict comparison keeps the earliest on a tie: levels 3, 1, 1 give index 1. An empty list
// also gives 0, so callers check for that first.
size_t FirstLowest(const std::vector<SkillInfo>& list) {
  size_t best = 0;
  for (size_t i = 1; i < list.size(); ++i)
    if (list[i].level < list[best].level) best = i;
  return best;
}
}  // namespace

// Returns a reference into the player's record, so raising a level through it changes the record
// itself. The hero kind is read again on each call.
std::vector<SkillInfo>& LevelUpPanel::Normal() {
  return Hulk() ? Vars().playerConfig.skillBase_Hulk : Vars().playerConfig.skillBase_Iron;
}
std::vector<SkillInfo>& LevelUpPanel::Special() {
  return Hulk() ? Vars().playerConfig.skillInfos_Hulk : Vars().playerConfig.skillInfos_Iron;
}

void LevelUpPanel::InitPanelType() {
  BasePanel::InitPanelType();
  EventCenter::AddListener(GameEvent::LevelUP, EventCallback<>(this, &LevelUpPanel::OnLevelUp));
  listening_ = true;
}

void LevelUpPanel::OnDestroy() {
  // A panel destroyed before InitPanelType ran has no listener to remove.
  if (!listening_) return;
  try {
    EventCenter::RemoveListener(GameEvent::LevelUP, EventCallback<>(this, &LevelUpPanel::OnLevelUp));
  } catch (const EventCenterError& e) {
    log::Error("{}", e.what());
  }
}

void LevelUpPanel::InitSkill() {
  auto icon = [this](const char* path, const SpriteRef& s) {
    if (Image* i = Part<Image>(path)) i->SetSprite(s);
  };
  auto& n = Normal();
  auto& s = Special();
  if (n.empty() || s.empty()) {
    log::Error("Manager.json: the hero kind's skill lists are empty; the level-up offers nothing");
    return;
  }
  lvDefaultIndex = static_cast<int>(FirstLowest(n));
  icon("GetFitLevelUp/Icon", n[static_cast<size_t>(lvDefaultIndex)].skillSprite);
  lvSkillIndex = 0;
  // A locked special skill takes precedence over an upgrade, and the first locked one is offered:
  // with only skills 1 and 2 locked, the index is 1.
  for (size_t i = 0; i < s.size(); ++i) {
    if (!s[i].isLock) continue;
    lvSkillIndex = static_cast<int>(i);
    icon("GetNewSkill/Icon", s[i].skillSprite);
    if (SceneObject* o = Node("GetNewSkill")) o->SetActive(true);
    if (SceneObject* o = Node("GetSkillLevelUp")) o->SetActive(false);
    return;
  }
  // Reached only when no special skill is locked, so the lowest one is offered for an upgrade and
  // the two nodes swap visibility.
  lvSkillIndex = static_cast<int>(FirstLowest(s));
  icon("GetSkillLevelUp/Icon", s[static_cast<size_t>(lvSkillIndex)].skillSprite);
  if (SceneObject* o = Node("GetNewSkill")) o->SetActive(false);
  if (SceneObject* o = Node("GetSkillLevelUp")) o->SetActive(true);
}

// The handle is tested when the callback comes: if the panel is gone by then, no reward is given.
// Without an ads manager nothing happens and the panel stays open.
void LevelUpPanel::Video(const std::string& summary, std::function<void(LevelUpPanel&)> reward) {
  Handle<LevelUpPanel> self = handle<LevelUpPanel>();
  if (AdsManager* ads = AdsManager::Instance())
    ads->ADSVideoShow(1, [self, reward] {
      if (!self) return;
      self->Hide();
      reward(*self);
    }, summary);
}

void LevelUpPanel::OnGetCoinBtnDown(int isVideo) {
  if (!isVideo) {
    log::Info("普通获得金币");
    GameManager::Instance()->GetCoin(giftCoinConfig);
    Hide();
    return;
  }
  log::Info("看视频获得多倍金币");
  // With the default values this pays 500 * 2 = 1000 coins, against 500 for the plain choice.
  Video("看视频获得多倍金币",
        [](LevelUpPanel& p) { GameManager::Instance()->GetCoin(p.giftCoinConfig * p.giftCoinTurnsConfig); });
}

void LevelUpPanel::OnDefaultSkillLvUpBtnDown(int isVideo) {
  if (!isVideo) {
    log::Info("普通升一级");
    Normal()[static_cast<size_t>(lvDefaultIndex)].level += 1;
    Hide();
    return;
  }
  // Two levels instead of one; the index is read from the panel when the reward runs, not when the
  // button is pressed.
  Video("看视频升两级技能", [](LevelUpPanel& p) { p.Normal()[static_cast<size_t>(p.lvDefaultIndex)].level += 2; });
}

void LevelUpPanel::OnSkillLvUPBtnDown(int isVideo) {
  if (!isVideo) {
    Special()[static_cast<size_t>(lvSkillIndex)].level += 1;
    Hide();
    return;
  }
  Video("看视频升两级特殊技能", [](LevelUpPanel& p) { p.Special()[static_cast<size_t>(p.lvSkillIndex)].level += 2; });
}

// The one choice with no plain variant. The unlock comes before the HUD's buttons are set up
// again, and the multiplied coins are paid on top, even when no HUD is found.
void LevelUpPanel::OnNewSkillUnLockBtnDown() {
  Video("视频解锁新技能[" + std::to_string(lvSkillIndex) + "]", [](LevelUpPanel& p) {
    GameManager* gm = GameManager::Instance();
    if (Hulk()) gm->NewSkillUnlock_Hulk(p.lvSkillIndex);
    else gm->NewSkillUnlock_Iron(p.lvSkillIndex);
    if (SceneObject* hud = p.GetPanel(PanelType::MAIN_PANEL))
      if (HudPanel* main = hud->GetBehaviour<HudPanel>()) main->InintJiNenngBtn();
    gm->GetCoin(p.giftCoinConfig * p.giftCoinTurnsConfig);
  });
}

}  // namespace hc
