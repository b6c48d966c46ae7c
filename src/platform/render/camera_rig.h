#pragma once
// Camera rig: moves its own object (normally the one carrying the Camera) to follow a target object at an
// offset in the target's frame and to look along the target's forward axis (or at the target), with
// damping. Damping values are time constants in seconds: after that long about 63 % of the remaining gap
// is closed; 0 snaps. The first step after the rig is enabled snaps, so a scene starts framed.
//
// Per-state settings: `states` can give another offset, field of view and damping for named states of an
// animation controller. The rig asks a state-name source each step; plug the controller in with
//   rig->SetStateSource([anim] { return anim->CurrentStateName(0); });
// (any callable returning the current state's name will do). A name that matches no entry, or no source,
// uses the rig's own settings. Moving between states is smoothed by the damping of the state moved to.
//
// Rigs step after every frame's late updates, before the visibility pass, so the view follows targets
// that were moved during the frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace hc {

enum class CameraRigLook { AlongTarget, AtTarget };
std::span<const EnumName<CameraRigLook>> EnumNames(CameraRigLook);

struct CameraRigState {
  std::string state;
  Vec3 offset{0, 2, -5};
  float fieldOfView = 0;  // 0: leave the camera's field of view alone
  float positionDamping = 0.2f;
  float rotationDamping = 0.1f;
  HC_STRUCT(CameraRigState, state, offset, fieldOfView, positionDamping, rotationDamping)
};

class CameraRig : public Behaviour {
 public:
  ObjectRef target;
  Vec3 offset{0, 2, -5};       // in the target's frame: x right, y up, z forward
  float fieldOfView = 0;       // 0: leave the camera's field of view alone
  float positionDamping = 0.2f;
  float rotationDamping = 0.1f;
  float fovDamping = 0.2f;
  CameraRigLook look = CameraRigLook::AlongTarget;
  std::vector<CameraRigState> states;
  HC_FIELDS(CameraRig, target, offset, fieldOfView, positionDamping, rotationDamping, fovDamping, look, states)

  // Switches the followed object; with snap the view jumps there at the next step instead of gliding.
  void SetTarget(ObjectRef t, bool snap = false);
  void SetStateSource(std::function<std::string()> source) { stateSource_ = std::move(source); }
  // The settings in force at the last step (the rig's own or a state's).
  const CameraRigState& activeSettings() const { return active_; }
  // Places the view at once where the current settings want it.
  void Snap();
  // One step of dt seconds (the rig system calls it every frame).
  void Step(float dt);

  void Awake() override;
  void OnEnable() override { snapNext_ = true; }
  void OnDestroy() override;

 private:
  CameraRigState Resolve() const;
  void Apply(const CameraRigState& s, float dt, bool snap);
  std::function<std::string()> stateSource_;
  CameraRigState active_;
  bool snapNext_ = true;
};

}  // namespace hc
