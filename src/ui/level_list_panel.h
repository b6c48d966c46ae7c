#pragma once
// The mission list of the menu: one button per level, locked beyond the highest unlocked level, the highest
// unlocked one chosen to start with; shows the chosen level's title, description and reward, and stores the
// story level the game scene plays.
#include <string>
#include <vector>

#include "ui/base_panel.h"

namespace hc {

class LevelListPanel : public BasePanel {
 public:
  std::vector<Vec3> levelBornPos;
  float horzontalSpacing = 0;
  std::string levelShowInfos;
  ObjectRef levelIns;
  HC_FIELDS_BASE(LevelListPanel, BasePanel, levelBornPos, horzontalSpacing, levelShowInfos, levelIns)
  HC_CONTENT_KEY("ChooseLevelPanel")
  HC_OPERATIONS(OnLevelChoOse, OnBackClick, OnGoClick)

  void InitPanelType() override;
  void OnLevelChoOse(int ID);
  void OnBackClick();
  void OnGoClick();

  int chosen() const { return chooseID; }
  SceneObject* LevelButton(int i) const;

 private:
  void BuildList();
  int chooseID = 0;
  std::vector<ObjectRef> buttons_;
};

}  // namespace hc
