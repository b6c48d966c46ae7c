/*
 * Routes SDL events to two services: Input takes keys, mouse state and axes, UIInput takes
 * pointers. Handle passes keys, buttons and pointers on at once but merely stores stick positions;
 * BeginFrame pushes those each frame, because a stick held still sends no further events. Keyboard
 * keys, controller buttons and triggers all go through Key, so the key map treats them alike. The
 * controller state is one set shared by the connected pads.
 */
#include "platform/window/input_bridge.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ads/ad_network.h"
#include "platform/input/input.h"
#include "platform/render/gl/advert_layout.h"
#include "platform/preferences.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_input.h"
#include "platform/world.h"

namespace hc {

namespace {
constexpr int kTouchBase = 100;  // finger pointers sit above the mouse's 0

std::string PadButtonName(Uint8 b) {
  const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
  return std::string("gamepad ") + (n ? n : "?");
}
}  // namespace

std::string KeyName(SDL_Keycode key) {
  std::string n = SDL_GetKeyName(key);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  return n;
}

InputBridge::InputBridge(World& world) : world_(world) {
  SettingsStore& store = world.Service<Preferences>().store();
  keyMap_.Load(store);
  savedMap_ = store.GetString(KeyMap::kStoreKey, "");
}

InputBridge::~InputBridge() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// A release gives held_ just the key's name and does not look the target up again, so a mapping
// edited while the key is down does not stop the release from being sent.
void InputBridge::Key(const std::string& name, bool down) {
  world_.Service<Input>().PushKey(name, down);
  if (!down) {
    held_.Release(world_, name);
    return;
  }
  if (std::string target = keyMap_.Target(name); !target.empty()) held_.Press(world_, name, target);
}

void InputBridge::Handle(const SDL_Event& e, int width, int height, float ratio) {
  auto& input = world_.Service<Input>();
  auto& ui = world_.Service<UIInput>();
  // Mouse positions arrive in window units measured from the top; ratio turns them into drawable
  // pixels and the subtraction flips y. With ratio 2 and height 1440, a click at (100, 200)
  // becomes (200, 1040).
  auto point = [&](int x, int y) { return Vec2{x * ratio, height - y * ratio}; };
  // A full-screen advert holds the screen: only its close button answers a press.
  if (auto* ads = world_.FindService<AdService>(); ads && ads->network().screen().showing) {
    // Events other than presses keep this point, which lies outside the drawable area, so a
    // release or a motion does not count as a hit on the close button.
    Vec2 p{-1, -1};
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) p = point(e.button.x, e.button.y);
    if (e.type == SDL_FINGERDOWN) p = {e.tfinger.x * width, height - e.tfinger.y * height};
    const Rect close = gl::LayOutAdvert(width, height).close;
    if (p.x >= close.x && p.x <= close.x + close.width && p.y >= close.y && p.y <= close.y + close.height)
      ads->network().Close();
    // Pointer events stop here, even the press that has just closed the advert, so it cannot also
    // land on the UI behind it. Keys and controller events go on to the switch.
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
        e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION) {
      if (mouseDown_) ui.PointerUp(0, p);  // a press begun under the advert ends there
      mouseDown_ = false;
      return;
    }
  }
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL repeats the key-down while a key is held; passing the repeats on would press the
      // mapped control again and again.
      if (e.key.repeat) break;
      Key(KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry touches
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vec2 p = point(e.button.x, e.button.y);
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      input.PushMousePosition(p);
      input.PushMouseButton(b, down);
      if (b == 0) {
        // A release reaches the UI only if its press did: a press swallowed by an advert leaves
        // mouseDown_ false.
        if (down) ui.PointerDown(0, p);
        else if (mouseDown_) ui.PointerUp(0, p);
        mouseDown_ = down;
      } else if (b == 1) {
        turning_ = down;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.PushMousePosition(point(e.motion.x, e.motion.y));
      if (mouseDown_) ui.PointerMove(0, point(e.motion.x, e.motion.y));
      if (turning_) input.PushMouseDelta({e.motion.xrel * ratio, -e.motion.yrel * ratio});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger 3 becomes pointer 103 and finger 70 becomes 106, clear of the mouse's pointer.
      // Finger positions are fractions of the window, so they scale by the drawable size without
      // ratio.
      int id = kTouchBase + static_cast<int>(e.tfinger.fingerId % 64);
      Vec2 p{e.tfinger.x * width, height - e.tfinger.y * height};
      if (e.type == SDL_FINGERDOWN) ui.PointerDown(id, p);
      else if (e.type == SDL_FINGERMOTION) ui.PointerMove(id, p);
      else ui.PointerUp(id, p);
      break;
    }
    // Here SDL gives a device index, while the removal event gives an instance id; the map is
    // keyed by instance id so that the removal finds its pad.
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // An unplugged pad sends no centring events. Without this reset the stick would keep
        // steering and a pulled trigger would stay pressed.
        padLeft_[0] = padLeft_[1] = padRight_[0] = padRight_[1] = 0;
        Trigger(false, 0);
        Trigger(true, 0);
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // Raw values run from -32768 to 32767. A reading of 4915 is just under 0.15 and becomes 0,
      // while 4916 passes unchanged.
      float v = e.caxis.value / 32767.0f;
      if (std::abs(v) < 0.15f) v = 0;  // the dead zone of a resting stick
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: padLeft_[0] = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: padLeft_[1] = -v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: padRight_[0] = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: padRight_[1] = -v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Trigger(e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT, v); break;
        default: break;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Key(PadButtonName(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default: break;
  }
}

// The triggers are axes: pulled past half way they press like a button ("gamepad lefttrigger",
// "gamepad righttrigger"), let back they let go.
void InputBridge::Trigger(bool right, float pull) {
  // Key is called only when the half-way mark is crossed: pulls of 0.4, 0.6, 0.9 and 0.3 give one
  // press at 0.6 and one release at 0.3.
  bool& held = padTrigger_[right ? 1 : 0];
  const bool now = pull > 0.5f;
  if (now == held) return;
  held = now;
  Key(right ? "gamepad righttrigger" : "gamepad lefttrigger", now);
}

void InputBridge::BeginFrame() {
  // The settings panel may have changed the map since the last frame.
  SettingsStore& store = world_.Service<Preferences>().store();
  if (std::string saved = store.GetString(KeyMap::kStoreKey, ""); saved != savedMap_) {
    keyMap_.Load(store);
    savedMap_ = std::move(saved);
  }
  auto& input = world_.Service<Input>();
  Vec2 dir{0, 0};
  if (input.GetKey("a") || input.GetKey("left")) dir.x -= 1;
  if (input.GetKey("d") || input.GetKey("right")) dir.x += 1;
  if (input.GetKey("w") || input.GetKey("up")) dir.y += 1;
  if (input.GetKey("s") || input.GetKey("down")) dir.y -= 1;
  Vec2 pad{padLeft_[0], padLeft_[1]};
  // The longer of the two wins and a tie keeps the keys: a half-pushed stick (0.5) loses to one
  // held key (1), and a fully pushed stick (1) loses to two keys on a diagonal (1.41).
  if (glm::length(pad) > glm::length(dir)) dir = pad;
  if (!pads_.empty()) {
    input.PushAxis("Horizontal", padLeft_[0]);
    input.PushAxis("Vertical", padLeft_[1]);
  }
  // The right stick turns the view (the view's own rate: a held stick turns it steadily).
  input.PushAxis("Look Horizontal", padRight_[0]);
  input.PushAxis("Look Vertical", padRight_[1]);
  stick_.Feed(world_, dir);
}

}  // namespace hc
