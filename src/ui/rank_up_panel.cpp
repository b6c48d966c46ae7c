/*
 * Offers a reward at each level-up. The LevelUP event shows the panel, and InitSkill picks one
 * normal and one special skill by index; the skill buttons later apply their reward to those
 * indexes. Plain choices pay and hide at once, while video choices go through Video, which hides
 * and pays only in the ad's callback. The skill lists belong to the shared player config, with the
 * Hulk or Iron pair chosen by isHulk on each access.
 */
#include "ui/rank_up_panel.h"

#include "ads/ads_manager.h"
#include "core/event_center.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/ui/image.h"
#include "ui/main_panel.h"
#include "ui/ui_manager.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(RankUpPanel);

namespace {
ManagerVars& Vars() { return GameManager::Instance()->Vars(); }
bool Hulk() { return Vars().gameDefcultConfig.isHulk; }

// On a tie the earlier entry wins: levels 3, 1, 1 give index 1. An empty list also gives 0, so
// InitSkill checks for that first.
size_t FirstLowest(const std::vector<SkillInfo>& list) {
  size_t best = 0;
  for (size_t i = 1; i < list.size(); ++i)
    if (list[i].level < list[best].level) best = i;
  return best;
}
}  // namespace

// Returns the config's own list, so raising a level through it changes the player's data directly.
std::vector<SkillInfo>& RankUpPanel::Normal() {
  return Hulk() ? Vars().playerConfig.skillBase_Hulk : Vars().playerConfig.skillBase_Iron;
}
std::vector<SkillInfo>& RankUpPanel::Special() {
  return Hulk() ? Vars().playerConfig.skillInfos_Hulk : Vars().playerConfig.skillInfos_Iron;
}

void RankUpPanel::InitPanelType() {
  BasePanel::InitPanelType();
  EventCenter::AddListener(EventCentType::LevelUP, CallBack<>(this, &RankUpPanel::OnLevelUp));
  listening_ = true;
}

void RankUpPanel::OnDestroy() {
  // Without InitPanelType there is no listener to remove.
  if (!listening_) return;
  try {
    EventCenter::RemoveListener(EventCentType::LevelUP, CallBack<>(this, &RankUpPanel::OnLevelUp));
  } catch (const EventCenterError& e) {
    log::Error("{}", e.what());
  }
}

void RankUpPanel::InitSkill() {
  auto icon = [this](const char* path, const SpriteRef& s) {
    if (Image* i = Part<Image>(path)) i->SetSprite(s);
  };
  auto& n = Normal();
  auto& s = Special();
  if (n.empty() || s.empty()) {
    log::Error("Manager.json: the hero kind's skill lists are empty; the level-up offers nothing");
    return;
  }
  lvDefcultIndex = static_cast<int>(FirstLowest(n));
  icon("GetFitLevelUp/Icon", n[static_cast<size_t>(lvDefcultIndex)].skillSprite);
  lvSkillIndex = 0;
  // The first locked special skill is offered before any upgrade: locks of false, true, true give
  // index 1. Only when none is locked does the lowest level decide, and the other node is shown
  // instead.
  for (size_t i = 0; i < s.size(); ++i) {
    if (!s[i].isLock) continue;
    lvSkillIndex = static_cast<int>(i);
    icon("GetNewSkill/Icon", s[i].skillSprite);
    if (SceneObject* o = Node("GetNewSkill")) o->SetActive(true);
    if (SceneObject* o = Node("GetSkillLevelUp")) o->SetActive(false);
    return;
  }
  lvSkillIndex = static_cast<int>(FirstLowest(s));
  icon("GetSkillLevelUp/Icon", s[static_cast<size_t>(lvSkillIndex)].skillSprite);
  if (SceneObject* o = Node("GetNewSkill")) o->SetActive(false);
  if (SceneObject* o = Node("GetSkillLevelUp")) o->SetActive(true);
}

void RankUpPanel::Video(const std::string& summary, std::function<void(RankUpPanel&)> reward) {
  // The panel may be destroyed while the video plays, so the callback tests a handle first. The
  // reward receives the panel as a parameter and need not capture it.
  Handle<RankUpPanel> self = handle<RankUpPanel>();
  if (AdsManager* ads = AdsManager::Instance())
    ads->ADSVideoShow(1, [self, reward] {
      if (!self) return;
      self->Hide();
      reward(*self);
    }, summary);
}

void RankUpPanel::OnGetCoinBtnDown(int isVideo) {
  if (!isVideo) {
    log::Info("普通获得金币");
    GameManager::Instance()->GetCoin(giftCoinConfig);
    Hide();
    return;
  }
  log::Info("看视频获得多倍金币");
  // With the default values this pays 500 * 2 = 1000 coins.
  Video("看视频获得多倍金币",
        [](RankUpPanel& p) { GameManager::Instance()->GetCoin(p.giftCoinConfig * p.giftCoinTurnsConfig); });
}

void RankUpPanel::OnDefcultSkillLvUPBtnDown(int isVideo) {
  if (!isVideo) {
    log::Info("普通升一级");
    Normal()[static_cast<size_t>(lvDefcultIndex)].level += 1;
    Hide();
    return;
  }
  // The index is read when the reward arrives, not when the button is pressed.
  Video("看视频升两级技能", [](RankUpPanel& p) { p.Normal()[static_cast<size_t>(p.lvDefcultIndex)].level += 2; });
}

void RankUpPanel::OnSkillLvUPBtnDown(int isVideo) {
  if (!isVideo) {
    Special()[static_cast<size_t>(lvSkillIndex)].level += 1;
    Hide();
    return;
  }
  Video("看视频升两级特殊技能", [](RankUpPanel& p) { p.Special()[static_cast<size_t>(p.lvSkillIndex)].level += 2; });
}

void RankUpPanel::OnNewSkillUnLockBtnDown() {
  Video("视频解锁新技能[" + std::to_string(lvSkillIndex) + "]", [](RankUpPanel& p) {
    GameManager* gm = GameManager::Instance();
    // Unlocks before calling the HUD, so its button set-up runs after the skill state has changed.
    if (Hulk()) gm->NewSkillUnlock_Hulk(p.lvSkillIndex);
    else gm->NewSkillUnlock_Iron(p.lvSkillIndex);
    if (SceneObject* hud = p.GetPanel(PanelType::MAIN_PANEL))
      if (MainPanel* main = hud->GetBehaviour<MainPanel>()) main->InintJiNenngBtn();
    gm->GetCoin(p.giftCoinConfig * p.giftCoinTurnsConfig);
  });
}

}  // namespace hc
