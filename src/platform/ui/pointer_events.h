#pragma once
// Pointer events and the interfaces behaviours implement to receive them. A behaviour derives from
// Behaviour and from any of the handler interfaces:
//   class CameraRotate : public hc::Behaviour, public hc::IDragHandler {
//     void OnDrag(hc::PointerEventData& e) override { ... e.delta ... }
//   };
// Events go to the topmost touchable graphic under the pointer, then up its parents to the first object
// with an enabled behaviour handling that event; every such behaviour on that object receives it.
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0, 0};       // screen pixels, origin bottom-left
  Vec2 delta{0, 0};          // movement since the pointer's previous event
  Vec2 pressPosition{0, 0};  // where the pointer went down
  ObjectRef pointerCurrentRaycast;  // the topmost touchable element under the pointer (may be empty)
  ObjectRef pointerPress;           // the object that took the press (receives up and click)
  ObjectRef pointerDrag;            // the object that takes drags
  bool dragging = false;
  bool useDragThreshold = true;  // false when the drag handler wants every movement from the press on
  bool eligibleForClick = false;
  double clickTime = 0;  // game time of the last click of this pointer
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
  // Drags normally begin once the pointer has moved the event system's threshold; a control that follows
  // the finger from the first pixel (a joystick) returns false.
  virtual bool UsesDragThreshold() const { return true; }
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace hc
