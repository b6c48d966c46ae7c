/*
 * Flips the sound and shake switches in the shared game settings and mirrors each on the check
 * mark of its button; the home button loads the menu scene.
 */
#include "ui/setting_panel.h"

#include "core/audio_manager.h"
#include "core/manager_vars.h"
#include "platform/behaviour_registry.h"
#include "ui/orvel_load_scene.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SettingPanel);

// The entry is the button's index: 0 for sound, 1 for shaking. A missing button or "Check" child
// is skipped.
void SettingPanel::ShowCheck(size_t entry, bool on) {
  if (Button* b = BtnAt(entry))
    if (SceneObject* check = b->object().Find("Check")) check->SetActive(on);
}

void SettingPanel::OnSettingSourceClick() {
  GameDefcultConfig& c = ManagerVars::GetManagerVars().gameDefcultConfig;
  c.isMute = !c.isMute;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioMute(c.isMute ? 0.0f : 1.0f);
  // The setting stores mute, while the check mark means sound on, hence the negation.
  ShowCheck(0, !c.isMute);
}

void SettingPanel::OnSettingShakingClick() {
  GameDefcultConfig& c = ManagerVars::GetManagerVars().gameDefcultConfig;
  c.isShaking = !c.isShaking;
  ShowCheck(1, c.isShaking);
}

void SettingPanel::OnHomeBtnDown() {
  if (OrvelLoadScene* loader = OrvelLoadScene::Instance()) loader->LoadSync("ManueScene");
}

}  // namespace hc
