/*
 * Works out how many screen pixels a canvas unit covers, derives the canvas rectangle from that,
 * and answers which canvas is outermost. Enabling and disabling keeps the event system's canvas
 * list current.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/behaviour_registry.h"
#include "platform/render/screen.h"
#include "platform/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/world.h"

namespace hc {

std::span<const EnumName<CanvasScaleMode>> EnumNames(CanvasScaleMode) {
  static const EnumName<CanvasScaleMode> names[] = {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                                    {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}};
  return names;
}

float Canvas::ComputedScaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  const Screen& s = world().Service<Screen>();
  // A reference side of zero or less has no usable ratio or logarithm, so the factor falls back to
  // 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  float logW = std::log2(float(s.width()) / referenceResolution.x);
  float logH = std::log2(float(s.height()) / referenceResolution.y);
  float m = std::fmin(1.0f, std::fmax(0.0f, matchWidthOrHeight));
  // With a 1280x720 reference on a 2560x720 screen, logW is 1 and logH is 0; a match of 0.5 gives
  // 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

Rect Canvas::rect() const {
  Vec2 size = world().Service<Screen>().size() / ComputedScaleFactor();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Canvas* Canvas::RootOf(const SceneObject& o) {
  // The walk doesn't stop at the first canvas: each higher one replaces it, leaving the outermost.
  Canvas* found = nullptr;
  for (const SceneObject* p = &o; p; p = p->parent())
    if (Canvas* c = p->GetBehaviour<Canvas>()) found = c;
  return found;
}

bool Canvas::isRootCanvas() const {
  for (const SceneObject* p = object().parent(); p; p = p->parent())
    if (p->GetBehaviour<Canvas>()) return false;
  return true;
}

void Canvas::OnEnable() { world().Service<EventSystem>().Enlist(this); }
void Canvas::OnDisable() {
  if (auto* events = world().FindService<EventSystem>()) events->Dismiss(this);
}

HC_REGISTER_BEHAVIOUR(Canvas);

}  // namespace hc
