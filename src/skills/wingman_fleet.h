#pragma once
// A stand-alone wingman fleet: its own slots and templates, kept at a fixed offset from the hero. Nothing
// in the game starts it (the skill controller makes the hero's wingmen); InitPlane is there for a scene
// or a script that wants a fleet of its own.
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "skills/skill_controller.h"

namespace hc {

class WingmanFleet : public Behaviour {
 public:
  int planeID = 0;
  std::vector<ObjectRef> planeList;  // wingman templates
  std::vector<ObjectRef> fireList;   // shot templates
  std::vector<ObjectRef> wingmen;
  std::vector<WingmanSlot> wingmanSlots;
  Vec3 posSetr{0, 0, 0};
  bool initPlane = false;
  HC_FIELDS(WingmanFleet, planeID, planeList, fireList, (wingmen, "liaoJi"), (wingmanSlots, "liaoJiTrans"), posSetr,
            initPlane)
  HC_CONTENT_KEY("CompanionPlaneCtrl")
  HC_OPERATIONS(InitPlane)

  void Start() override;
  void LateUpdate() override;
  // One wingman of template `transPI` in the first free slot, cloned under the slot; then 0.1 s of rest.
  void InitPlane(int transPI);

 private:
  Sequence InnitPlane(int transPI);
};

}  // namespace hc
