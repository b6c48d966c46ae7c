/*
 * Flips the sound and shake switches in the shared game config, steps language and difficulty in
 * the PlayOptions service, and updates the buttons to match. The switches show their state through
 * ShowCheck, the choices through ShowChoices, which also runs each time the panel is shown.
 */
#include "ui/settings_panel.h"

#include "core/audio_manager.h"
#include "core/manager_vars.h"
#include "core/play_options.h"
#include "platform/ui/text.h"
#include "platform/behaviour_registry.h"
#include "ui/scene_loader.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SettingsPanel);

// Here entry 0 is the sound switch and entry 1 the shake switch. A missing button or "Check" child
// is skipped.
void SettingsPanel::ShowCheck(size_t entry, bool on) {
  if (Button* b = BtnAt(entry))
    if (SceneObject* check = b->object().Find("Check")) check->SetActive(on);
}

void SettingsPanel::OnSettingSourceClick() {
  GameDefaultConfig& c = ManagerVars::GetManagerVars().gameDefaultConfig;
  c.isMute = !c.isMute;
  // AudioMute gets 0 when muted and 1 when not, and the check mark means sound on, so both run
  // opposite to isMute.
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioMute(c.isMute ? 0.0f : 1.0f);
  ShowCheck(0, !c.isMute);
}

void SettingsPanel::OnSettingShakingClick() {
  GameDefaultConfig& c = ManagerVars::GetManagerVars().gameDefaultConfig;
  c.isShaking = !c.isShaking;
  ShowCheck(1, c.isShaking);
}

void SettingsPanel::ShowChoices() {
  PlayOptions& options = world().Service<PlayOptions>();
  // Writes to the button's child "Value", for example "LanguageBtn/Value"; a missing child or text
  // is skipped.
  auto show = [&](const char* button, const char* value) {
    if (SceneObject* o = object().Find(std::string(button) + "/Value"))
      if (Text* t = o->GetBehaviour<Text>()) t->SetText(value);
  };
  // Each language is named in its own words, so a player who reads only one finds it.
  show("LanguageBtn", options.language() == Language::English ? "English" : "中文");
  show("DifficultyBtn", DifficultyLabel(options.difficulty()));
}

void SettingsPanel::OnSettingLanguageClick() {
  PlayOptions& options = world().Service<PlayOptions>();
  options.SetLanguage(options.language() == Language::English ? Language::Chinese : Language::English);
  ShowChoices();
}

void SettingsPanel::OnSettingDifficultyClick() {
  PlayOptions& options = world().Service<PlayOptions>();
  const Difficulty d = options.difficulty();
  // Goes from Easy to Normal to Hard and back to Easy.
  options.SetDifficulty(d == Difficulty::Easy ? Difficulty::Normal : d == Difficulty::Normal ? Difficulty::Hard
                                                                                             : Difficulty::Easy);
  // The labels are read back from the service, so they show what it holds after the change.
  ShowChoices();
}

void SettingsPanel::OnHomeBtnDown() {
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSync("ManueScene");
}

}  // namespace hc
