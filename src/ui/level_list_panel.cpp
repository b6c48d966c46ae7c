/*
 * Clones one button per playable level from a template, then keeps the highlight, the texts and
 * the stored story level in step with the chosen one. BuildList runs once from InitPanelType and
 * ends by calling OnLevelChoOse, the same path a click takes, so the panel is filled before any
 * input. buttons_ is in level order, so a level's ID is also its index there, and chooseID
 * remembers whose highlight to take off next.
 */
#include "ui/level_list_panel.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(LevelListPanel);

namespace {
void SetActiveAt(SceneObject* root, std::string_view path, bool on) {
  if (!root) return;
  if (SceneObject* o = root->Find(path)) o->SetActive(on);
}
}  // namespace

void LevelListPanel::InitPanelType() {
  BasePanel::InitPanelType();
  BuildList();
}

SceneObject* LevelListPanel::LevelButton(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= buttons_.size()) return nullptr;
  return buttons_[static_cast<size_t>(i)].get();
}

void LevelListPanel::BuildList() {
  ManagerVars& v = GameManager::Instance()->Vars();
  SceneObject* content = Node("Scroll View/Viewport/Content");
  SceneObject* tpl = levelIns.get();
  if (!content || !tpl) {
    if (!tpl) log::Error("{}: levelIns is not set; the level list stays empty", object().name());
    return;
  }
  // With 5 playable levels and a MissionMaxLevel of 7, max is 4. With none, max is -1, the loop
  // does not run and the closing OnLevelChoOse(0) only logs an error.
  const int count = v.PlayableMissionLevels();
  // A record from a build that offered more entries may have unlocked past the last one offered now.
  const int max = std::min(v.playerConfig.MissionMaxLevel, count - 1);
  for (int i = 0; i < count; ++i) {
    SceneObject* b = world().Clone(*tpl, content);
    b->SetActive(true);
    buttons_.push_back(b->handle());
    if (SceneObject* node = b->Find("LevelNode")) {
      Vec3 offset = static_cast<size_t>(i) < levelBornPos.size() ? levelBornPos[static_cast<size_t>(i)] : Vec3{0, 0, 0};
      if (static_cast<size_t>(i) >= levelBornPos.size())
        log::Error("{}: levelBornPos has no entry for level {}", object().name(), i);
      // The offset is added to the template's own position; a level without an entry is logged and
      // stays where the template puts it.
      node->SetLocalPosition(node->localPosition() + offset);
    }
    // The button sits on the level node, which the offset moves.
    Button* button = b->GetBehaviourInChildren<Button>(true);
    // The lock is held here, by the button: OnLevelChoOse checks only the range.
    if (button) button->SetInteractable(i <= max);
    // With max at 2, levels 0 and 1 get the plain look, 2 the chosen look, and 3 onward the lock.
    SetActiveAt(b, "LevelNode/IsChooseLevel", i == max);
    SetActiveAt(b, "LevelNode/DefcultLevel", i < max);
    SetActiveAt(b, "LevelNode/LockLevel", i > max);
    SetActiveAt(b, "LevelNode/Level", i <= max);  // a locked slot shows its lock, not a number peeking behind it
    if (i == max) chooseID = i;
    if (SceneObject* label = b->Find("LevelNode/Level"))
      if (Text* t = label->GetBehaviour<Text>()) t->SetText(levelShowInfos + std::to_string(i + 1));
    if (button) {
      // The listener holds a handle, not a bare pointer, so a click that outlives the panel does
      // nothing.
      Handle<LevelListPanel> self = handle<LevelListPanel>();
      button->onClick.AddListener([self, i] { if (self) self->OnLevelChoOse(i); });
    }
  }
  OnLevelChoOse(chooseID);
}

void LevelListPanel::OnLevelChoOse(int ID) {
  ManagerVars& v = GameManager::Instance()->Vars();
  if (ID < 0 || ID >= v.PlayableMissionLevels()) {
    log::Error("{}: there is no level {}", object().name(), ID);
    return;
  }
  // The old highlight goes off before the new one goes on, so choosing the same level twice leaves
  // it highlighted.
  if (SceneObject* prev = LevelButton(chooseID)) {
    SetActiveAt(prev, "LevelNode/IsChooseLevel", false);
    SetActiveAt(prev, "LevelNode/DefcultLevel", true);
  }
  log::Info("{}", ID);
  chooseID = ID;
  if (SceneObject* now = LevelButton(ID)) {
    SetActiveAt(now, "LevelNode/IsChooseLevel", true);
    SetActiveAt(now, "LevelNode/DefcultLevel", false);
  }
  const MissionLevelConfig& level = v.missionLevelConfigs[static_cast<size_t>(ID)];
  if (Text* t = Part<Text>("ScoreArea/LevelShow")) t->SetText(level.levelShow);
  if (Text* t = Part<Text>("ScoreArea/LevelInfoShow")) t->SetText(level.levelInfoShow);
  if (Text* t = Part<Text>("ScoreArea/RewardCount")) t->SetText(std::to_string(level.rewardCount));
  // Entries past the last story level play the last one (the endless level) rather than whatever was
  // chosen before, which the title and reward on screen would not match.
  const int last = static_cast<int>(v.missionSystem.size()) - 1;
  // With five story levels, last is 4, so ID 7 stores 4; with three, ID 4 stores 2. An empty list
  // stores 0.
  v.storyGameLV = std::min(ID, std::min(4, std::max(last, 0)));
}

void LevelListPanel::OnBackClick() {
  Hide();
  log::Info("BACK");
}

// Passes no level on, since OnLevelChoOse has already stored it in storyGameLV.
void LevelListPanel::OnGoClick() {
  GetPanel(PanelType::CHOOSEHERO_PANEL, false);
  if (AdsManager* ads = AdsManager::Instance()) ads->ADSInterstitialShow("无");
  log::Info("GO");
}

}  // namespace hc
