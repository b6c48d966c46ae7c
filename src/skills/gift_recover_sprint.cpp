// Heal and invincible sprint: an effect on the hero while the skill lasts. The heal gives back, over 4.9 s
// in 50 steps, exactly the hit points missing when it was pressed; the sprint doubles the animation speed
// and holds the invincibility flag for 10 s.
#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/skill_controller.h"

namespace hc {

namespace {
constexpr float kEffectLife = 10;
constexpr float kHealTick = 0.1f;
constexpr float kSprintSeconds = 10;
}  // namespace

int SkillController::HealStep(int missing, int step) {
  if (missing <= 0 || step < 0 || step >= kHealSteps) return 0;
  const long long m = missing;
  return static_cast<int>(m * (step + 1) / kHealSteps - m * step / kHealSteps);
}

void SkillController::OnGiftRecower() {
  const GiftSkillInfo* entry = GiftEntry(GiftSkillType::Heal);
  if (!entry) return;
  world().Destroy(world().Clone(*entry->skillObject, &object()), kEffectLife);
  if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(SoundType::Recover);
  StartSequence(Recover());
  FeatureTally::Note(world(), "skillCast:3");
}

Sequence SkillController::Recover() {
  const PlayerConfig& p = GameManager::Instance()->Vars().playerConfig;
  const int missing = p.defcultHP - p.HP;
  for (int step = 0; step < kHealSteps; ++step) {
    if (step > 0) co_await WaitSeconds(kHealTick);
    // A step of nothing is skipped: a change of 0 at 0 HP would announce the game's end once more.
    if (int gain = HealStep(missing, step); gain > 0) GameManager::Instance()->HPChange(-gain);
  }
}

void SkillController::OnInvincibleBtnClick() {
  const GiftSkillInfo* entry = GiftEntry(GiftSkillType::InvincibleSprint);
  if (!entry) return;
  if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(SoundType::BlackHole);
  world().Destroy(world().Clone(*entry->skillObject, &object()), kEffectLife);
  StartSequence(InvincibleSprintRun());
  FeatureTally::Note(world(), "skillCast:8");
}

Sequence SkillController::InvincibleSprintRun() {
  if (Animator* a = Anim()) a->speed = 2;
  HoldInvincibility();
  co_await WaitSeconds(kSprintSeconds);
  ReleaseInvincibility();
  if (Animator* a = Anim()) a->speed = 1;
}

}  // namespace hc
