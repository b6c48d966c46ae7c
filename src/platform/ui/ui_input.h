#pragma once
// The pointer feed of the UI: the desktop client pushes mouse and touch events here with screen
// coordinates in pixels (origin bottom-left); tests script them the same way. Events queue up and are
// routed to the UI at the start of the next frame, in the order pushed.
#include <vector>

#include "platform/math.h"
#include "platform/world.h"

namespace hc {

enum class PointerAction { Down, Move, Up };

struct PointerInput {
  PointerAction action;
  int pointerId;
  Vec2 position;
};

class UIInput : public WorldSystem {
 public:
  explicit UIInput(World& world) : world_(world) {}

  void PointerDown(int pointerId, const Vec2& position) { queue_.push_back({PointerAction::Down, pointerId, position}); }
  void PointerMove(int pointerId, const Vec2& position) { queue_.push_back({PointerAction::Move, pointerId, position}); }
  void PointerUp(int pointerId, const Vec2& position) { queue_.push_back({PointerAction::Up, pointerId, position}); }
  size_t pending() const { return queue_.size(); }

  void BeginFrame() override;
  int Order() const override { return -50; }

 private:
  World& world_;
  std::vector<PointerInput> queue_;
};

}  // namespace hc
