#pragma once
// The state of one tween, sequence or sequence call, kept by the Tweens service and reached through handles.
// Internal to the tween facility.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

namespace hc::tween_detail {

inline constexpr uint32_t kNoParent = 0xffffffffu;

enum class Kind : uint8_t {
  Move,           // world position
  LocalMove,      // local position
  LocalMoveAxis,  // one component of the local position; the others stay free for other movers
  Rotate,         // world rotation
  LocalRotate,    // local rotation
  Scale,          // local scale
  ShakePosition,  // local position around its start
  ShakeRotation,  // local rotation around its start
  Value,          // float / Vec2 / Vec3 / Color through a getter and setter (packed in a Vec4)
  Alpha,          // the alpha of a Color through a getter and setter
  Call,           // a call at one point of a sequence
  Sequence,
};

enum class State : uint8_t { Free, Alive, Dead };

struct Child {
  uint32_t index;
  uint32_t generation;
  double at;     // start on the sequence's timeline
  double total;  // length on it (delay and loops included), fixed when added
};

struct Record {
  uint32_t generation = 1;
  State state = State::Free;
  Kind kind = Kind::Move;
  uint8_t axis = 0;
  uint8_t valueSize = 0;  // components used by a Value tween: 1, 2, 3 or 4 (a Color)
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool unscaled = false;
  bool paused = false;
  bool started = false;   // the start value has been read
  bool hasFrom = false;
  bool owned = false;     // ends silently once `target` is gone
  bool atEnd = false;     // stands at the end of its last loop
  bool euler = false;     // a rotation to Euler angles: start and end also held as angles in start/end
  int loops = 1;
  float duration = 0;
  float delay = 0;
  double position = -1;   // on its own timeline (delay, then the loops); -1 before the first step
  ObjectRef target;
  uint32_t parent = kNoParent;
  uint32_t parentGeneration = 0;

  Vec4 start{0}, end{0};
  Quat qStart{1, 0, 0, 0}, qEnd{1, 0, 0, 0};
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  std::function<Vec4()> get;
  std::function<void(const Vec4&)> set;

  // Shakes: the offsets visited in turn (the last is zero).
  std::vector<Vec3> shake;

  // Sequences.
  std::vector<Child> children;
  double contentEnd = 0;  // end of the content placed so far
  double lastAt = 0;      // where the last placed entry starts (Join goes there)
  int64_t seqLoop = 0;
  double seqTime = -1;    // where the content stands in the current loop; -1 before the start
};

}  // namespace hc::tween_detail
