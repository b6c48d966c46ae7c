#pragma once
// The wingman of the stand-alone fleet (WingmanFleet): it fires only in its firing pose, takes a
// random member of the game manager's enemies every so often, keeps a drawn offset from its target and,
// once leaving, flies straight ahead.
#include "platform/math.h"
#include "skills/wingman_ctrl.h"

namespace hc {

class WingmanFleet;

class FleetWingmanCtrl : public WingmanCtrl {
 public:
  Handle<WingmanFleet> fleet;  // the fleet owning the slot
  Vec3 offasPos{0, 0, 0};
  float changeEnemyTime = 9;
  HC_FIELDS_BASE(FleetWingmanCtrl, WingmanCtrl, fleet, offasPos, changeEnemyTime)
  HC_CONTENT_KEY("ComPanionPlaneShotting")

  static constexpr float kLeaveSpeed = 5;
  static constexpr float kRetargetSeconds = 10;
  static constexpr float kChaseStepFleet = 0.1f;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void EndFire() override;

 protected:
  void ReleaseSlot() override;

 private:
  void ChangeEnemy();
};

}  // namespace hc
