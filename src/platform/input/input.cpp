/*
 * Turns device events and scripted presses into key states, edges and axis values for each frame.
 * Key events wait in a queue until BeginFrame() moves them into the key table and stamps each
 * press or release with the frame number. The edge readers compare that stamp with the current
 * count, so the count must not change between BeginFrame() and the reads. BeginFrame() also works
 * out mouse movement and the smoothed keyboard axes, while pushed analogue values are merged in
 * when an axis is read.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "platform/log.h"
#include "platform/world.h"

namespace hc {

namespace {
// How fast a keyboard axis moves toward its target and falls back to rest, in units per second.
constexpr float kSensitivity = 3.0f;
constexpr float kGravity = 3.0f;
// Axis units per pixel of movement: 40 pixels in one frame read as 4, since the mouse axes are not
// held to 1.
constexpr float kMouseSensitivity = 0.1f;
// The last two are analogue only: a controller's right stick, which turns the view.
const char* const kAxes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Look Horizontal", "Look Vertical"};

bool KnownKey(const std::string& k) {
  if (k.size() == 1 && std::isalnum(static_cast<unsigned char>(k[0]))) return true;
  static const std::set<std::string, std::less<>> names = [] {
    std::set<std::string, std::less<>> s = {"space", "return", "enter", "escape", "tab", "backspace", "delete",
                                            "insert", "home", "end", "page up", "page down", "left shift",
                                            "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
                                            "up", "down", "left", "right"};
    for (int i = 1; i <= 12; ++i) s.insert("f" + std::to_string(i));
    for (int i = 0; i <= 6; ++i) s.insert("mouse " + std::to_string(i));
    return s;
  }();
  return names.count(k) != 0;
}
}  // namespace

Input::Input(World& world) : world_(world) {}

std::string Input::Normalise(std::string_view name) {
  std::string s(name);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Warns once per kind and spelling, so a misspelt key polled each frame gives one line. An unknown
// key is still queued and tracked.
void Input::Warn(std::string_view what, std::string_view name) const {
  if (warned_.emplace(std::string(what) + ":" + std::string(name)).second)
    log::Warning("Input: {} \"{}\" is unknown", what, name);
}

void Input::PushKey(std::string_view name, bool down) {
  std::string k = Normalise(name);
  if (!KnownKey(k)) Warn("key", name);
  queue_.push_back({std::move(k), down});
}

void Input::PushMousePosition(Vec2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  mouse_ = p;
  if (!mouseKnown_) lastMouse_ = p;  // the first position is not a movement
  mouseKnown_ = true;
}

void Input::PushMouseDelta(Vec2 d) {
  if (std::isfinite(d.x) && std::isfinite(d.y)) pendingDelta_ += d;
}

void Input::PushAxis(std::string_view axis, float value) {
  if (AxisIndex(axis) < 0) Warn("axis", axis);
  // The finite test comes first because clamp would let a NaN through. Axis names must match in
  // case, unlike key names.
  analog_[std::string(axis)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::ScriptKey(double at, std::string_view name, bool down) {
  std::string k = Normalise(name);
  if (!KnownKey(k)) Warn("key", name);
  script_.push_back({at, scriptSeq_++, std::move(k), down});
}

// A hold of zero or less gives both events the same time. The sequence number keeps the press
// first, and BeginFrame() delays the release of a freshly pressed key by a frame.
void Input::ScriptPress(std::string_view name, double at, double hold) {
  ScriptKey(at, name, true);
  ScriptKey(at + std::max(0.0, hold), name, false);
}

void Input::BeginFrame() {
  const long long frame = world_.time().frameCount;
  const double now = world_.time().unscaledTime;
  // Script entries that fell due join the queue in time order.
  std::stable_sort(script_.begin(), script_.end(),
                   [](const Scripted& a, const Scripted& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; });
  // The small tolerance lets an entry through when rounding leaves the clock just short of its
  // time.
  size_t n = 0;
  while (n < script_.size() && script_[n].at <= now + 1e-9) {
    queue_.push_back({script_[n].key, script_[n].down});
    ++n;
  }
  script_.erase(script_.begin(), script_.begin() + n);

  // At most one edge per key per frame; later events of a key that already changed wait for the next frame.
  std::deque<Event> later;
  // Waiting events keep their order, so down, up, down queued together for a key at rest take
  // three frames.
  std::set<std::string> changed;
  for (Event& e : queue_) {
    if (changed.count(e.key)) {
      later.push_back(std::move(e));
      continue;
    }
    Key& k = keys_[e.key];
    // The stamp is left alone, so auto-repeat is not a new press, and the key is not marked as
    // changed, so a release queued behind it still counts this frame.
    if (k.down == e.down) continue;  // a repeat of the state it is in
    k.down = e.down;
    (e.down ? k.pressed : k.released) = frame;
    changed.insert(e.key);
  }
  queue_ = std::move(later);

  frameDelta_ = (mouse_ - lastMouse_) + pendingDelta_;
  lastMouse_ = mouse_;
  pendingDelta_ = {0, 0};

  const float dt = world_.time().unscaledDeltaTime;
  for (int i = 0; i < 2; ++i) {
    float target = KeysRaw(kAxes[i]);
    float& v = smooth_[i];
    if (target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;  // reversing snaps through rest
    if (target != 0) {
      // With dt 0.1 a held key gives 0.3, 0.6, 0.9, then 1, where min stops the overshoot.
      // Reversing from 0.6 gives -0.3 in one step.
      v = target > v ? std::min(target, v + kSensitivity * dt) : std::max(target, v - kSensitivity * dt);
    } else {
      v = v > 0 ? std::max(0.0f, v - kGravity * dt) : std::min(0.0f, v + kGravity * dt);
    }
  }
}

bool Input::GetKey(std::string_view name) const {
  std::string k = Normalise(name);
  if (!KnownKey(k)) Warn("key", name);
  auto it = keys_.find(k);
  return it != keys_.end() && it->second.down;
}

bool Input::GetKeyDown(std::string_view name) const {
  auto it = keys_.find(Normalise(name));
  return it != keys_.end() && it->second.pressed == world_.time().frameCount;
}

bool Input::GetKeyUp(std::string_view name) const {
  auto it = keys_.find(Normalise(name));
  return it != keys_.end() && it->second.released == world_.time().frameCount;
}

bool Input::anyKey() const {
  return std::any_of(keys_.begin(), keys_.end(), [](auto& p) { return p.second.down; });
}

bool Input::anyKeyDown() const {
  long long f = world_.time().frameCount;
  return std::any_of(keys_.begin(), keys_.end(), [f](auto& p) { return p.second.pressed == f; });
}

std::vector<std::string> Input::KeysDown() const {
  const long long f = world_.time().frameCount;
  std::vector<std::string> out;
  for (const auto& [name, key] : keys_)
    if (key.pressed == f) out.push_back(name);
  return out;
}

// The position carries meaning: 0 and 1 also index smooth_, and 2 and 3 are the mouse axes, so
// kAxes can't be reordered alone.
int Input::AxisIndex(std::string_view name) const {
  for (int i = 0; i < static_cast<int>(std::size(kAxes)); ++i)
    if (name == kAxes[i]) return i;
  return -1;
}

// Opposite keys held together cancel to 0.
float Input::KeysRaw(const std::string& axis) const {
  auto held = [&](const char* a, const char* b) {
    auto on = [&](const char* k) {
      auto it = keys_.find(k);
      return it != keys_.end() && it->second.down;
    };
    return on(a) || on(b);
  };
  if (axis == "Horizontal") return (held("d", "right") ? 1.0f : 0.0f) - (held("a", "left") ? 1.0f : 0.0f);
  if (axis == "Vertical") return (held("w", "up") ? 1.0f : 0.0f) - (held("s", "down") ? 1.0f : 0.0f);
  return 0;
}

namespace {
// Compares sizes but keeps the sign. A tie goes to the first argument, so keys at 1 beat a stick
// at -1.
float Larger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
}

float Input::GetAxisRaw(std::string_view name) const {
  int i = AxisIndex(name);
  if (i < 0) {
    Warn("axis", name);
    return 0;
  }
  auto a = analog_.find(name);
  float analog = a == analog_.end() ? 0.0f : a->second;
  if (i == 2) return Larger(frameDelta_.x * kMouseSensitivity, analog);
  if (i == 3) return Larger(frameDelta_.y * kMouseSensitivity, analog);
  return Larger(KeysRaw(kAxes[i]), analog);
}

// A stick is not eased: pushed to 0.5, it wins at once over a key value of 0.3 until that value
// catches up.
float Input::GetAxis(std::string_view name) const {
  int i = AxisIndex(name);
  if (i < 0 || i >= 2) return GetAxisRaw(name);
  auto a = analog_.find(name);
  return Larger(smooth_[i], a == analog_.end() ? 0.0f : a->second);
}

}  // namespace hc
