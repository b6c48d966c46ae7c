#pragma once
// The developer overlay (F1, hidden at start): the object tree with each behaviour's fields, the log, and
// the frame's timings by phase.
#include <deque>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/log.h"

namespace hc {

class World;
class SceneObject;
class Window;

struct FrameTimings {
  double events = 0, tick = 0, world = 0, ui = 0, present = 0;  // milliseconds
  int drawCalls = 0, instances = 0, culled = 0;
};

class DevOverlay {
 public:
  explicit DevOverlay(Window& window);
  ~DevOverlay();
  // True when the overlay took the event (keyboard or mouse aimed at one of its windows).
  bool Handle(const SDL_Event& e);
  void Toggle() { shown_ = !shown_; }
  bool shown() const { return shown_; }
  void Draw(World& world, const FrameTimings& t);

 private:
  void Tree(SceneObject& o);
  void LoadFont();
  bool shown_ = false;
  bool fontLoaded_ = false;
  LogCapture capture_;
  std::deque<std::string> lines_;
};

}  // namespace hc
