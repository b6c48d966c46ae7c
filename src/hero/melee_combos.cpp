#include "hero/melee_combos.h"

#include <string_view>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/manager_vars.h"
#include "core/pos_look_at.h"
#include "enemies/damageable.h"
#include "hero/player_ctrl.h"
#include "platform/anim/animation_library.h"
#include "platform/anim/animator.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(MeleeCombos);

namespace {

// Reach of a punch by what it lands on: the armoured bodies are bigger than a soldier.
constexpr float kCarReach = 3.6f;
constexpr float kTankReach = 7;
constexpr float kArmouredCarReach = 5.5f;
constexpr float kBodyReach = 3;

// The enemy kinds are looked up by name: the punch only needs to know how big they are.
bool Carries(const SceneObject& o, std::string_view kind) {
  for (const auto& b : o.behaviours())
    if (b->TypeName() == kind) return true;
  return false;
}

// The object that takes the damage of what was registered: a traffic car registers its body, while its car
// controller sits on a child.
SceneObject& DamageReceiver(SceneObject& registered) {
  for (const auto& b : registered.behaviours())
    if (b->Operations().Has(kBeAttack)) return registered;
  for (SceneObject* c : registered.children())
    for (const auto& b : c->behaviours())
      if (b->Operations().Has(kBeAttack)) return *c;
  return registered;
}

bool PlaysAttackState(const AnimatorStateInfo& s) {
  for (const char* name : {"Atk_1", "Atk_2", "Atk_3", "HoldAtk_1", "HoldAtk_2", "HoldAtk_3"})
    if (s.IsName(name)) return true;
  return false;
}

float ReachOf(const SceneObject& enemy) {
  if (Carries(enemy, "TankEnemyCtrl")) return kTankReach;
  if (Carries(enemy, "ArmoredCarEnemyCtrl")) return kArmouredCarReach;
  return kBodyReach;
}

}  // namespace

int MeleeCombos::HitDamage(int index) {
  switch (index) {
    case 0: case 1: case 3: case 4: return 30;
    case 2: case 5: return 40;
    default: return 10;
  }
}

const char* MeleeCombos::HitText(int index) {
  static constexpr const char* kTexts[] = {"普通攻击1段", "普通攻击2段", "普通攻击3段",
                                           "持物攻击1段", "持物攻击2段", "持物攻击3段"};
  return index >= 0 && index < 6 ? kTexts[index] : "";
}

void MeleeCombos::Awake() {
  if (!PlayerCtrl) PlayerCtrl = Handle<hc::PlayerCtrl>(object().GetBehaviour<hc::PlayerCtrl>());
  if (!avatarMask) {
    const std::string& name = ManagerVars::GetManagerVars().res.avatarMask;
    avatarMask.mask = AnimationLibrary::Shared().FindMask(name);
    if (!avatarMask && !name.empty())
      log::Error("{}: Res.avatarMask names \"{}\", which is no body mask in {}; the attack layer's own mask is used",
                 ManagerVars::ResourcePath(), name, AnimationLibrary::MasksFile());
  }
}

void MeleeCombos::Start() {
  if (!PlayerCtrl) PlayerCtrl = Handle<hc::PlayerCtrl>(object().GetBehaviour<hc::PlayerCtrl>());
  if (!joystick)
    if (hc::PlayerCtrl* pc = PlayerCtrl.get()) joystick = pc->joystick;
  if (!joystick) joystick = Handle<Joystick>(hc::PlayerCtrl::SceneMoveStick(world()));
  if (!avatarMask)
    if (Animator* a = Anim(); a && a->layerCount() > kAttackLayer)
      if (AvatarMask* m = a->GetLayerMask(kAttackLayer)) avatarMask.mask = AnimationLibrary::Shared().FindMask(m->name());
  if (Joystick* stick = joystick.get()) {
    moveListener_ = stick->AddListener([this](Vec2 v) { OnMoveChange(Vec3(v.x, v.y, 0)); });
    listenedStick_ = joystick;
  }
}

void MeleeCombos::OnDestroy() {
  if (Joystick* stick = listenedStick_.get()) stick->RemoveListener(moveListener_);
}

Animator* MeleeCombos::Anim() const {
  hc::PlayerCtrl* pc = PlayerCtrl.get();
  if (pc && pc->playerAnim) return pc->playerAnim.get();
  return object().GetBehaviourInChildren<Animator>();
}

void MeleeCombos::OnMoveChange(Vec3 v) {
  if (!freeMove) isIdle = v == Vec3(0, 0, 0);
}

void MeleeCombos::OnMeleeAttackBtnDown() {
  log::Debug("DDD");
  Animator* anim = Anim();
  if (anim) {
    const AnimatorStateInfo playing = anim->GetCurrentAnimatorStateInfo(kAttackLayer);
    // The ground pound holds the attack layer until its recovery event gives the stick back: a punch cutting
    // it there would leave the hero unable to walk.
    if (playing.IsName(kPoundState) && playing.normalizedTime < 1 && anim->GetLayerWeight(kAttackLayer) > 0) return;
    // A combo lasts only while its attacks play: one the pound cut short never reaches its end event, and
    // without this every later press would wait for it.
    if (attackStage != 0 && !PlaysAnAttack(*anim)) attackStage = 0;
    anim->SetLayerWeight(kAttackLayer, 1);
    anim->SetBool("IsFit", true);
    if (attackStage == 0) anim->Play("Atk_1", kAttackLayer, kEnterAt);
  }
  // Standing, the punch moves the legs too; walking, the legs keep the walk of the base layer.
  if (AvatarMask* mask = avatarMask.get()) {
    mask->SetHumanoidBodyPartActive(AvatarMaskBodyPart::LeftLeg, isIdle);
    mask->SetHumanoidBodyPartActive(AvatarMaskBodyPart::RightLeg, isIdle);
  }
  attackStage = 1;
}

bool MeleeCombos::PlaysAnAttack(Animator& anim) const {
  return PlaysAttackState(anim.GetCurrentAnimatorStateInfo(kAttackLayer)) ||
         (anim.IsInTransition(kAttackLayer) && PlaysAttackState(anim.GetNextAnimatorStateInfo(kAttackLayer)));
}

void MeleeCombos::OnHulkAnimStart(int index) {
  animIndex = index;
  if (index != 0) return;
  log::Info("开始攻击");
  if (Animator* anim = Anim()) anim->SetBool("IsFit", false);
  ++attackStage;
}

void MeleeCombos::OnHulkAnimCallBack(int index) {
  const int damage = HitDamage(index);
  if (const char* text = HitText(index); *text) log::Info(text);
  if (index == 3)
    if (Animator* anim = Anim()) anim->SetBool("IsFit", false);

  GameManager* gm = GameManager::Instance();
  SceneObject& hero = object();
  bool landed = false;
  if (SceneObject* car = gm->GetCar(); car && Distance(car->position(), hero.position()) < kCarReach) {
    DamageReceiver(*car).SendMessage(kBeAttack, damage);
    PosLookAt::RotationAt(hero, *car);
    landed = true;
  }
  if (SceneObject* enemy = gm->GetEnemy(); enemy && Distance(enemy->position(), hero.position()) < ReachOf(*enemy)) {
    DamageReceiver(*enemy).SendMessage(kBeAttack, damage);
    PosLookAt::RotationAt(hero, *enemy);
    landed = true;
  }
  AudioManager::Instance()->AudioPlayerEffect(landed ? SoundType::Attack : SoundType::EmptyPunch);
}

void MeleeCombos::OnHulkAnimEnd(int index) {
  if (index == 1) {
    if (Animator* anim = Anim()) anim->SetBool("IsFit", false);
    ResetAttack();
  } else if (index == 0) {
    Animator* anim = Anim();
    // A press during this attack has the controller go on to the next one.
    if (anim && anim->GetBool("IsFit")) return;
    ResetAttack();
  }
}

void MeleeCombos::ResetAttack() {
  log::Info("重置攻击");
  attackStage = 0;
  if (Animator* anim = Anim()) {
    anim->SetLayerWeight(kAttackLayer, 0);
    anim->Play("hulkidle", kAttackLayer, kEnterAt);
  }
}

}  // namespace hc
