#include "skills/player_skill_ctrl_base.h"

#include "core/audio_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(PlayerSkillCtrlBase);

int PlayerSkillCtrlBase::GetGiftSkill(GiftSkillType type) const {
  for (size_t i = 0; i < giftSkillInfo.size(); ++i)
    if (giftSkillInfo[i].skillType == type) return static_cast<int>(i);
  return -1;
}

void PlayerSkillCtrlBase::ChangeLayer(SceneObject& t, int layer) {
  for (SceneObject* c : t.children()) ChangeLayer(*c, layer);
  t.SetLayer(layer);
}

Sequence PlayerSkillCtrlBase::Delay(float seconds, std::function<void()> callBack) {
  co_await WaitSeconds(seconds);
  if (callBack) callBack();
}

void PlayerSkillCtrlBase::InitCompanionPos() {
  if (SceneObject* group = rebortClass.rebortBornGroup.get()) posSetr = object().root()->position() - group->position();
}

void PlayerSkillCtrlBase::MoveAudio() { AudioManager::Instance()->AudioPlayerEffect(SoundType::移动脚步, 3); }

void PlayerSkillCtrlBase::OnBigSkill() {
  if (SceneObject* big = object().Find("大招")) big->SetActive(true);
}

}  // namespace hc
