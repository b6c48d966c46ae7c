#pragma once
// The on-screen joystick. Pressing inside its rectangle and dragging moves the handle (a child placed at
// the stick's centre) towards the pointer, no farther than `radius` canvas units from the centre. Every
// frame the stick reports its value, the handle's offset divided by the radius (each axis -1..1; zero
// while released), to its listeners; value() reads it at any time. Only the pointer that pressed it
// moves it; lifting that pointer recentres the handle.
#include "platform/behaviour.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace hc {

class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  ObjectRef handle;   // the knob; its local position is the offset
  float radius = 0;   // canvas units; 0: half the smaller side of the stick's rectangle
  UIEvent<Vec2> onValue;
  HC_FIELDS(Joystick, handle, radius, onValue)

  Vec2 value() const { return value_; }
  bool isHeld() const { return held_; }
  ListenerId AddListener(std::function<void(Vec2)> f) { return onValue.AddListener(std::move(f)); }
  bool RemoveListener(ListenerId id) { return onValue.RemoveListener(id); }
  float effectiveRadius() const;

  void Update() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  bool UsesDragThreshold() const override { return false; }
  void OnPointerUp(PointerEventData& e) override;

 private:
  void MoveTo(const Vec2& screenPoint);
  void Release();
  Vec2 value_{0, 0};
  bool held_ = false;
  int pointerId_ = 0;
};

}  // namespace hc
