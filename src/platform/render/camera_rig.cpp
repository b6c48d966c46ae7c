/*
 * Moves each rig's object toward a pose derived from its target, once per frame. A rig joins its
 * world's system when it awakes and leaves when destroyed; disabled rigs stay listed and are
 * passed over when stepping. A step first resolves the settings, the rig's own or those of a named
 * state, and then applies them to position, rotation and field of view in that order. A one-shot
 * flag makes a step jump instead of glide.
 */
#include "platform/render/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/behaviour_registry.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rig_system.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

std::span<const EnumName<CameraRigLook>> EnumNames(CameraRigLook) {
  static const EnumName<CameraRigLook> names[] = {{"AlongTarget", CameraRigLook::AlongTarget},
                                                  {"AtTarget", CameraRigLook::AtTarget}};
  return names;
}

namespace {
// Share of the remaining gap closed in dt with time constant tau.
float Blend(float dt, float tau) {
  // Tested before dt, so a zero time constant jumps even in a step of zero length.
  if (tau <= 0) return 1;
  if (dt <= 0) return 0;
  // Exponential decay makes the result independent of the frame rate: with tau 0.2, one step of
  // 0.2 s closes 63 %, and two steps of 0.1 s close 39 % each of what is left, again 63 %.
  return 1.0f - std::exp(-dt / tau);
}
}  // namespace

void CameraRig::SetTarget(ObjectRef t, bool snap) {
  target = t;
  if (snap) snapNext_ = true;
}

CameraRigState CameraRig::Resolve() const {
  if (stateSource_ && !states.empty()) {
    std::string name = stateSource_();
    // The first entry with a matching name wins, and its settings replace the rig's as a whole;
    // only fovDamping and look still come from the rig.
    for (const CameraRigState& s : states)
      if (s.state == name) return s;
  }
  CameraRigState own;
  own.offset = offset;
  own.fieldOfView = fieldOfView;
  own.positionDamping = positionDamping;
  own.rotationDamping = rotationDamping;
  return own;
}

void CameraRig::Apply(const CameraRigState& s, float dt, bool snap) {
  SceneObject* t = target.get();
  if (!t) return;
  SceneObject& self = object();
  Quat tr = t->rotation();
  Vec3 wantPos = t->position() + tr * s.offset;
  Vec3 pos = snap ? wantPos : glm::mix(self.position(), wantPos, Blend(dt, s.positionDamping));
  Quat wantRot = tr;
  if (look == CameraRigLook::AtTarget) {
    // Aims from the position just computed, not the old one, so the target stays centred while the
    // rig glides. Nearly on top of the target there is no usable direction, and the present
    // rotation is kept.
    Vec3 dir = t->position() - pos;
    wantRot = glm::length(dir) > 1e-5f ? LookRotation(dir, kUp) : self.rotation();
  }
  Quat rot = snap ? wantRot : glm::slerp(self.rotation(), wantRot, Blend(dt, s.rotationDamping));
  self.SetPositionAndRotation(pos, glm::normalize(rot));
  if (s.fieldOfView > 0) {
    if (Camera* cam = self.GetBehaviour<Camera>())
      cam->fieldOfView = snap ? s.fieldOfView : cam->fieldOfView + (s.fieldOfView - cam->fieldOfView) * Blend(dt, fovDamping);
  }
}

void CameraRig::Step(float dt) {
  active_ = Resolve();
  bool snap = snapNext_;
  // Without a target the pending jump is kept, so the first step that has one still starts framed.
  if (target) snapNext_ = false;
  Apply(active_, dt, snap);
}

void CameraRig::Snap() {
  active_ = Resolve();
  Apply(active_, 0, true);
  snapNext_ = false;
}

void CameraRig::Awake() { world().Service<CameraRigSystem>().Add(this); }
void CameraRig::OnDestroy() {
  if (auto* s = world().FindService<CameraRigSystem>()) s->Remove(this);
}

void CameraRigSystem::Add(CameraRig* r) {
  Handle<CameraRig> h(r);
  if (std::find(rigs_.begin(), rigs_.end(), h) == rigs_.end()) rigs_.push_back(h);
}

void CameraRigSystem::Remove(CameraRig* r) {
  Handle<CameraRig> h(r);
  rigs_.erase(std::remove(rigs_.begin(), rigs_.end(), h), rigs_.end());
}

void CameraRigSystem::AfterLateUpdate() {
  rigs_.erase(std::remove_if(rigs_.begin(), rigs_.end(), [](const Handle<CameraRig>& h) { return !h; }), rigs_.end());
  float dt = world_.time().deltaTime;
  // Stepping runs the rigs' state sources, which are arbitrary callables and may add or remove
  // rigs. Iterating over a copy keeps the loop valid, and each handle is checked again just before
  // use.
  std::vector<Handle<CameraRig>> snapshot = rigs_;
  for (auto& h : snapshot)
    if (CameraRig* r = h.get(); r && r->isActiveAndEnabled()) r->Step(dt);
}

HC_REGISTER_BEHAVIOUR(CameraRig);

}  // namespace hc
