#pragma once
// Lets an animation controller's current state pick the camera rig's per-state settings (a running hero
// pulls the camera back, a flying one widens the view...).
#include "platform/anim/animator.h"
#include "platform/render/camera_rig.h"

namespace hc {

// The rig follows `animator`'s current state on `layer`; once the animator is gone the rig uses its own
// settings again.
inline void BindCameraRigToAnimator(CameraRig& rig, Animator& animator, int layer = 0) {
  Handle<Animator> anim = animator.handle<Animator>();
  rig.SetStateSource([anim, layer]() -> std::string {
    const Animator* a = anim.get();
    if (!a) return {};
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(layer);
    return info.valid ? info.name : std::string();
  });
}

}  // namespace hc
