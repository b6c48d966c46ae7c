#pragma once
// Four on-screen steering buttons (1 left, 2 right, 3 up, 4 down) turned into two smoothed axes in
// [-1, 1]: holding a side ramps its axis at one per second; letting go of a side springs the wheel a
// little the other way and the steering settles back to straight at 5 per second.
#include "platform/behaviour.h"

namespace hc {

class SteeringButtons : public Behaviour {
 public:
  static constexpr int kLeft = 1, kRight = 2, kUp = 3, kDown = 4;

  float horizontalInput = 0;
  float verticalInput = 0;
  bool isLeft = false;
  bool isRight = false;
  bool isUp = false;
  bool isDown = false;
  HC_FIELDS(SteeringButtons, horizontalInput, verticalInput, isLeft, isRight, isUp, isDown)
  HC_CONTENT_KEY("PhoneCtrl")
  HC_OPERATIONS(OnPointDown, OnPointUP, OnPointExit)

  void OnPointDown(int id);
  void OnPointUP(int id);
  void OnPointExit(int id);
  void Update() override;
};

}  // namespace hc
