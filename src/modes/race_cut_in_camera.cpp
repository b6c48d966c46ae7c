/*
 * Turns the cut-in camera from the game camera's pose towards the first checkpoint each time it is
 * enabled, then deactivates its parent, the cut-in object.
 */
#include "modes/race_cut_in_camera.h"

#include "platform/behaviour_registry.h"
#include "platform/tween/easing.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(RaceCutInCamera);

void RaceCutInCamera::OnEnable() {
  SceneObject* main = world().FindByName("Main Camera");
  SceneObject* cut = object().parent();
  SceneObject* run = cut ? cut->parent() : nullptr;
  SceneObject* first = run ? run->Find("MessionEndGroup") : nullptr;
  first = first ? first->GetChild(0) : nullptr;
  if (!main || !first) return;
  object().SetPositionAndRotation(main->position(), main->rotation());
  const Quat from = main->rotation();
  // LookAt serves only to compute the end rotation; the start rotation is put back before the
  // tween begins.
  object().LookAt(first->position());
  const Quat to = object().rotation();
  object().SetRotation(from);
  // A handle, not a pointer, since the run can be destroyed before the turn ends.
  ObjectRef parent = cut->handle();
  world().Service<Tweens>().Rotate(object(), to, kTurn).SetEase(Ease::Linear).OnComplete([parent] {
    if (SceneObject* p = parent.get()) p->SetActive(false);
  });
}

}  // namespace hc
