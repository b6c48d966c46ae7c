#include "ui/settings_panel.h"

#include "core/audio_manager.h"
#include "core/manager_vars.h"
#include "platform/behaviour_registry.h"
#include "ui/scene_loader.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SettingsPanel);

void SettingsPanel::ShowCheck(size_t entry, bool on) {
  if (Button* b = BtnAt(entry))
    if (SceneObject* check = b->object().Find("Check")) check->SetActive(on);
}

void SettingsPanel::OnSettingSourceClick() {
  GameDefaultConfig& c = ManagerVars::GetManagerVars().gameDefaultConfig;
  c.isMute = !c.isMute;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioMute(c.isMute ? 0.0f : 1.0f);
  ShowCheck(0, !c.isMute);
}

void SettingsPanel::OnSettingShakingClick() {
  GameDefaultConfig& c = ManagerVars::GetManagerVars().gameDefaultConfig;
  c.isShaking = !c.isShaking;
  ShowCheck(1, c.isShaking);
}

void SettingsPanel::OnHomeBtnDown() {
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSync("ManueScene");
}

}  // namespace hc
