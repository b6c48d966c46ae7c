#pragma once
// Routes pointer input to the UI. A press goes to the topmost touchable graphic under the pointer: canvases
// by sortingOrder (higher first; equal orders by hierarchy, later first), then within a canvas the later
// element in hierarchy order (children over their parents, later siblings over earlier ones). A graphic is
// touchable when it is enabled on an active object, has raycastTarget set, contains the point, and no
// canvas group above it stops blocking raycasts. A canvas's touch filter may take the touch first.
//
// The pressed object (the nearest handler of pointer-down, or of click if none) receives pointer-up when
// the pointer lifts, and a click when it lifts over the same click handler. Drags go to the nearest drag
// handler once the pointer has moved dragThreshold pixels: begin-drag, a drag per move, end-drag on lift.
// A drag handled by another object than the press cancels the press (the pressed object gets its
// pointer-up at once and no click).
#include <map>

#include "platform/handle.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_input.h"
#include "platform/world.h"

namespace hc {
class Canvas;

class EventSystem : public WorldSystem {
 public:
  explicit EventSystem(World& world) : world_(world) {}

  float dragThreshold = 10;  // pixels

  void Route(const PointerInput& in);
  // The topmost touchable element under a screen point, or null (none there, or a touch filter took it).
  SceneObject* Raycast(const Vec2& screenPoint) const;
  bool IsPointerOverUI(const Vec2& screenPoint) const { return Raycast(screenPoint) != nullptr; }
  // The state of a pointer that is down (null when it is up).
  const PointerEventData* pointer(int pointerId) const;

  // The switched-on canvases (Canvas keeps this up to date).
  void Enlist(Canvas* c);
  void Dismiss(Canvas* c);

 private:
  void Down(int id, const Vec2& p);
  void Move(int id, const Vec2& p);
  void Up(int id, const Vec2& p);
  World& world_;
  std::map<int, PointerEventData> pointers_;
  std::vector<Handle<Canvas>> canvases_;
  // The root canvases topmost first, as of the hierarchy and canvas list they were sorted from: a held
  // finger asks every frame.
  mutable std::vector<Canvas*> topmost_;
  mutable uint64_t topmostHierarchy_ = 0;
  mutable bool canvasesChanged_ = true;
};

}  // namespace hc
