/*
 * Turns a direction into down, move and up calls of one pointer on the first enabled joystick in
 * the active hierarchy. The pointer's state lasts between calls: holding_ says it is down, and
 * centre_ keeps where it went down, so later moves are measured from that fixed point.
 */
#include "platform/input/stick_feed.h"

#include <vector>

#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "platform/world.h"

namespace hc {

namespace {
Joystick* FirstJoystick(World& world) {
  std::vector<SceneObject*> stack(world.roots().rbegin(), world.roots().rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (auto* j = o->GetBehaviour<Joystick>(); j && j->isActiveAndEnabled()) return j;
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}
}  // namespace

void StickFeed::Feed(World& world, Vec2 direction) {
  auto& ui = world.Service<UIInput>();
  const float len = glm::length(direction);
  if (len < 0.05f) {
    if (holding_) ui.PointerUp(kPointerId, centre_);
    holding_ = false;
    return;
  }
  // Only long directions are shortened: (1, 1) becomes about (0.71, 0.71), while a half tilt stays
  // half.
  if (len > 1) direction /= len;
  Joystick* stick = FirstJoystick(world);
  if (!stick) return;
  if (!holding_) {
    if (stick->isHeld()) return;  // a finger has it
    auto corners = RectTransformUtility::GetWorldCorners(stick->object());
    centre_ = Vec2((corners[0] + corners[2]) * 0.5f);
    ui.PointerDown(kPointerId, centre_);
    holding_ = true;
  }
  const Canvas* canvas = Canvas::RootOf(stick->object());
  const float scale = canvas ? canvas->ComputedScaleFactor() : 1.0f;
  // The canvas scale turns the radius into pixels: radius 100, scale 2 and direction (0.5, 0) give
  // 100 pixels right.
  ui.PointerMove(kPointerId, centre_ + direction * stick->effectiveRadius() * scale);
}

}  // namespace hc
