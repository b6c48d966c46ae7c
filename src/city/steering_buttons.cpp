/*
 * Turns button events into two axis values. The events mostly just set flags, and Update
 * integrates those flags over the frame time, clamps the result and lets the steering settle when
 * neither side is held.
 */
#include "city/steering_buttons.h"

#include <algorithm>

#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SteeringButtons);

void SteeringButtons::OnPointDown(int id) {
  switch (id) {
    // Pressing one direction clears its opposite, so the latest press wins.
    case kLeft: isLeft = true; isRight = false; break;
    case kRight: isRight = true; isLeft = false; break;
    case kUp: isUp = true; isDown = false; break;
    case kDown: isDown = true; isUp = false; break;
    default: break;
  }
}

void SteeringButtons::OnPointUP(int id) {
  switch (id) {
    // The axis is set, not shifted: it jumps to 0.4 from any value, and Update brings it back to 0
    // in about 0.08 s.
    case kLeft: isLeft = false; horizontalInput = 0.4f; break;
    case kRight: isRight = false; horizontalInput = -0.4f; break;
    case kUp: isUp = false; break;
    case kDown: isDown = false; break;
    default: break;
  }
}

void SteeringButtons::OnPointExit(int id) {
  switch (id) {
    // Sliding off a button gives no kick; the axis settles from where it was, from -1 in about 0.2
    // s.
    case kLeft: isLeft = false; break;
    case kRight: isRight = false; break;
    case kUp: isUp = false; break;
    case kDown: isDown = false; break;
    default: break;
  }
}

void SteeringButtons::Update() {
  float dt = world().time().deltaTime;
  if (isLeft) horizontalInput -= dt;
  else if (isRight) horizontalInput += dt;
  horizontalInput = std::clamp(horizontalInput, -1.0f, 1.0f);
  if (isUp) verticalInput += dt;
  else if (isDown) verticalInput -= dt;
  else verticalInput = 0;
  verticalInput = std::clamp(verticalInput, -1.0f, 1.0f);
  if (!isLeft && !isRight) {
    float step = 5 * dt;
    // The max and min stop the axis at 0 instead of letting it swing past: at 0.05 with a step of
    // 0.1 it lands on 0.
    horizontalInput = horizontalInput > 0 ? std::max(0.0f, horizontalInput - step) : std::min(0.0f, horizontalInput + step);
  }
}

}  // namespace hc
