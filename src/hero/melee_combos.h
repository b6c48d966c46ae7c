#pragma once
// The melee hero's punches. The HUD's fight button starts or extends a combo; the attack clips on the upper-body
// layer (layer 1) call back through the skill controller's animation events, which this turns into combo steps,
// hits on the nearest car and enemy, and the return to idle. Normal and held-object combos differ only by the
// index their clips pass. It sits beside PlayerCtrl on the melee hero (the hero rig adds it).
#include "platform/anim/avatar_mask.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/ui/joystick.h"

namespace hc {

class Animator;
class PlayerCtrl;

class MeleeCombos : public Behaviour {
 public:
  Handle<Joystick> joystick;
  Handle<hc::PlayerCtrl> PlayerCtrl;  // gives access to playerAnim
  AvatarMaskRef avatarMask;
  bool freeMove = false;  // the ground pound holds the legs: stick changes leave isIdle alone
  bool isIdle = false;
  int attackStage = 0;  // attacks started in the current combo; 0 = no combo
  int animIndex = 0;
  HC_FIELDS(MeleeCombos, joystick, PlayerCtrl, avatarMask, freeMove, isIdle, (attackStage, "fitStage"), animIndex)
  HC_CONTENT_KEY("HulkMove")
  HC_OPERATIONS((OnMeleeAttackBtnDown, "OnHulkFitBtnDown"), OnHulkAnimStart, OnHulkAnimCallBack, OnHulkAnimEnd,
                LockMove)

  static constexpr int kAttackLayer = 1;
  // Where the attack and idle states of layer 1 are entered (fraction of their length).
  static constexpr float kEnterAt = 0.2f;
  // The ground pound's state on the attack layer (played by the skill controller).
  static constexpr const char* kPoundState = "FitGround";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnMoveChange(Vec3 v);
  void OnMeleeAttackBtnDown();
  void OnHulkAnimStart(int index);
  void OnHulkAnimCallBack(int index);
  void OnHulkAnimEnd(int index);
  void LockMove() {}

  // The damage of the hit an attack clip passes `index` for, and the text it logs (empty: none).
  static int HitDamage(int index);
  static const char* HitText(int index);

 private:
  Animator* Anim() const;
  void ResetAttack();
  // The attack layer plays (or blends into) one of the combo's attack states.
  bool PlaysAnAttack(Animator& anim) const;

  ListenerId moveListener_;
  Handle<Joystick> listenedStick_;
};

}  // namespace hc
