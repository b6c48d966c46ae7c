#pragma once
// Maps an enemy's abstract animation states onto its animation controller's parameters.
#include "core/enemy_kinds.h"
#include "platform/anim/animator.h"
#include "platform/behaviour.h"
#include "platform/scene_object.h"

namespace hc {

class BaseAnimatorCtrl : public Behaviour {
 public:
  Handle<Animator> m_animtor;
  EnemyStatusType enemyStatusType = EnemyStatusType::IDLE;  // the last state asked for
  HC_FIELDS(BaseAnimatorCtrl, m_animtor, enemyStatusType)

  void Awake() override { FetchAnimator(); }
  virtual void ChangeAnimator(EnemyStatusType state, int specalIndex) = 0;

 protected:
  Animator* FetchAnimator() {
    if (!m_animtor) m_animtor = Handle<Animator>(object().GetBehaviourInChildren<Animator>(true));
    return m_animtor.get();
  }
};

}  // namespace hc
