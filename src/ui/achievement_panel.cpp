/*
 * Builds one row per achievement record and pays out the reward when a finished one is claimed.
 * InitPanelType registers the panel through the base class, then clones the row template and shows
 * each record as claimed, claimable or unfinished. A click on a claimable row leads to Claim,
 * which updates the shared record first and the row after it.
 */
#include "ui/achievement_panel.h"

#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(AchievementPanel);

namespace {
void SetActiveAt(SceneObject& root, std::string_view path, bool on) {
  if (SceneObject* o = root.Find(path)) o->SetActive(on);
}
Button* ButtonAt(SceneObject& root, std::string_view path) {
  SceneObject* o = root.Find(path);
  return o ? o->GetBehaviour<Button>() : nullptr;
}
}  // namespace

void AchievementPanel::InitPanelType() {
  BasePanel::InitPanelType();
  SceneObject* content = Node("Scroll View/Viewport/Content");
  SceneObject* tpl = achievement.get();
  // The base call has already run, so a panel without its list is still registered and its table
  // buttons still work.
  if (!content || !tpl) {
    if (!tpl) log::Error("{}: achievement is not set; the list stays empty", object().name());
    return;
  }
  auto& records = GameManager::Instance()->Vars().achievementInfos;
  Handle<AchievementPanel> self = handle<AchievementPanel>();
  for (size_t i = 0; i < records.size(); ++i) {
    const AchievementInfo& r = records[i];
    SceneObject* row = world().Clone(*tpl, content);
    row->SetActive(true);
    rows_.push_back(row->handle());
    if (SceneObject* o = row->Find("GetNumber"))
      if (Text* t = o->GetBehaviour<Text>()) t->SetText("+" + std::to_string(achievementReward));
    if (SceneObject* o = row->Find("Info"))
      if (Text* t = o->GetBehaviour<Text>()) t->SetText(r.achievenmentInfo);
    // Rows stack downwards from where the template stands.
    row->SetLocalPosition(tpl->localPosition() - Vec3{0, kRowSpacing * static_cast<float>(i), 0});
    if (r.isGet) continue;  // the row template shows the claimed look
    SetActiveAt(*row, "IsGet", false);
    ObjectRef rowRef = row->handle();
    if (r.isFinish) {
      SetActiveAt(*row, "CanGet", true);
      // The listener keeps the record's index and a handle to the row, not references, so Claim
      // can check both at the time of the click.
      if (Button* b = ButtonAt(*row, "CanGet/Button"))
        b->onClick.AddListener([self, i, rowRef] { if (self) self->Claim(i, rowRef); });
    } else {
      SetActiveAt(*row, "NoGet", true);
      if (Button* b = ButtonAt(*row, "NoGet/Button"))
        b->onClick.AddListener([self] { if (self) self->Hide(); });
    }
  }
}

void AchievementPanel::Claim(size_t record, ObjectRef rowRef) {
  auto& records = GameManager::Instance()->Vars().achievementInfos;
  // The claimed mark makes a second click do nothing, so the reward is paid once per record.
  if (record >= records.size() || records[record].isGet) return;
  records[record].isGet = true;
  GameManager::Instance()->GetCoin(achievementReward);
  // The record and the coins are already settled here, so a row that has gone loses only its
  // change of look.
  if (SceneObject* row = rowRef.get()) {
    SetActiveAt(*row, "IsGet", true);
    SetActiveAt(*row, "NoGet", false);
    SetActiveAt(*row, "CanGet", false);
  }
}

}  // namespace hc
