#pragma once
// Keyboard, mouse and named axes as the game reads them. The client pushes what the devices did between
// frames; tests push the same or script timed key presses. Everything pushed takes effect at the start of
// the next frame, and a press or release is seen by GetKeyDown / GetKeyUp during exactly that one frame
// (a tap shorter than a frame is spread over two frames, so neither edge is lost).
//
// Key names are lower case: "a".."z", "0".."9", "space", "return", "escape", "tab", "backspace",
// "left shift", "right ctrl", "up", "down", "left", "right", "f1".."f12", "mouse 0".."mouse 2".
// Axes: "Horizontal" (a/d, left/right), "Vertical" (s/w, down/up), "Mouse X", "Mouse Y", and "Look
// Horizontal", "Look Vertical" (no keys: a controller's right stick); a pushed analogue value (a stick) wins
// over the keys when it is larger.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/world_system.h"

namespace hc {

class World;

class Input : public WorldSystem {
 public:
  explicit Input(World& world);

  // --- fed by the client (or a test) ---
  void PushKey(std::string_view name, bool down);
  void PushMouseButton(int button, bool down) { PushKey("mouse " + std::to_string(button), down); }
  void PushMousePosition(Vec2 screenPixels);  // origin at the bottom left
  void PushMouseDelta(Vec2 delta);            // relative motion (pointer locked)
  void PushAxis(std::string_view axis, float value);  // held until pushed again
  // Timed script on real time (seconds since the world began).
  void ScriptKey(double at, std::string_view name, bool down);
  void ScriptPress(std::string_view name, double at, double hold);

  // --- read by the game ---
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  bool GetMouseButton(int b) const { return GetKey("mouse " + std::to_string(b)); }
  bool GetMouseButtonDown(int b) const { return GetKeyDown("mouse " + std::to_string(b)); }
  bool GetMouseButtonUp(int b) const { return GetKeyUp("mouse " + std::to_string(b)); }
  Vec3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }
  // Smoothed like a keyboard axis (eases in and out, snaps through 0 on reversal), -1..1.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool anyKey() const;
  bool anyKeyDown() const;
  // The keys pressed this frame, by name (mouse buttons included), in name order.
  std::vector<std::string> KeysDown() const;

  void BeginFrame() override;
  int Order() const override { return -1000; }

 private:
  struct Key {
    bool down = false;
    long long pressed = -1, released = -1;  // frames of the last edges
  };
  struct Event {
    std::string key;
    bool down;
  };
  struct Scripted {
    double at;
    long long seq;
    std::string key;
    bool down;
  };
  static std::string Normalise(std::string_view name);
  void Warn(std::string_view what, std::string_view name) const;
  float KeysRaw(const std::string& axis) const;
  int AxisIndex(std::string_view name) const;

  World& world_;
  std::map<std::string, Key, std::less<>> keys_;
  std::deque<Event> queue_;
  std::vector<Scripted> script_;
  long long scriptSeq_ = 0;
  Vec2 mouse_{0, 0}, lastMouse_{0, 0}, pendingDelta_{0, 0}, frameDelta_{0, 0};
  bool mouseKnown_ = false;
  std::map<std::string, float, std::less<>> analog_;
  float smooth_[2] = {0, 0};  // Horizontal, Vertical
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace hc
