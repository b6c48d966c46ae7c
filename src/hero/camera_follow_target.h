#pragma once
// The object the scene camera follows and looks along: it keeps a fixed offset from the hero and carries the
// view's yaw and pitch, which drags on the screen turn (CameraRotate). While the hero drives the mech the hero
// (and the mech it carries) turns with the view; while the super laser fires the hero faces where the view
// looks. The camera itself is moved by the platform's CameraRig aimed at this object; the hero's animation
// states pick the rig's per-state settings (a flying hero is framed from farther back).
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

class CameraFollowTarget : public Behaviour {
 public:
  Vec3 disPlayer{0, 0, 0};    // offset from the hero
  Vec3 disIS{0, 0, 0};        // offset from the hero while it drives the mech
  Vec3 slerpRotate{0, 0, 0};  // base rotation angles, degrees
  float rotateX = 0;          // pitch added to the base
  Vec2 rotateXmin{-20, 20};   // limits of rotateX
  float rotateY = 0;          // yaw added to the base
  int isReverse = 1;          // factor on vertical drags
  HC_FIELDS(CameraFollowTarget, disPlayer, disIS, slerpRotate, rotateX, rotateXmin, rotateY, isReverse)
  HC_CONTENT_KEY("CameraFloowTarget")

  // The hero's child the HUD moves when the hero boards or leaves the mech.
  static constexpr const char* kCameraRole = "Camerarole";
  // How far ahead of the view the super laser's hero faces.
  static constexpr float kLaserAimDistance = 10;

  void Start() override;
  void LateUpdate() override;

  void CameraRotate(float dx, float dy);

 private:
  void CheckHero(SceneObject& hero);
  // Lets the hero's animation states pick the settings of the rigs that follow this object.
  void BindRigs(SceneObject& hero);
  ObjectRef checkedHero_;
  bool wasDriving_ = false;
};

}  // namespace hc
