#pragma once
// Animation controllers as authored data: parameters, clips with their events, and per layer the states and
// the transitions between them. One controller is shared by every animator that names it; the run-time
// state lives in the Animator.
//
// content/animators/<Name>.json:
//   { "parameters": { "Speed": {"type": "float", "default": 0}, "IsFit": {"type": "bool"},
//                     "GiftSkill": {"type": "int"}, "Shake": {"type": "trigger"} },
//     "clips": { "Atk_1": { "length": 0.8, "loop": false,
//                           "events": [ {"time": 0.4, "function": "OnAnimCallBack", "int": 0} ] } },
//     "layers": [ { "name": "Base", "weight": 1, "mask": null, "default": "Idle",
//                   "states": [ {"name": "Idle", "clip": "Idle", "speed": 1} ],
//                   "transitions": [ { "from": "Idle" (or "AnyState"), "to": "Run",
//                                      "conditions": [ {"parameter": "Speed", "mode": "Greater", "threshold": 0.1} ],
//                                      "hasExitTime": false, "exitTime": 0.9, "duration": 0.1, "offset": 0,
//                                      "canTransitionToSelf": false } ] } ] }
// Event times and exit times are normalised (fractions of the clip); durations are seconds.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/avatar_mask.h"
#include "platform/reflect.h"

namespace hc {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimationEvent {
  float time = 0;  // normalised
  std::string function;
  int intParameter = 0;
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationEvent> events;  // sorted by time
};

struct AnimatorState {
  std::string name;
  int clip = -1;  // index into the controller's clips; -1 = an empty state (1 s, no events)
  float speed = 1;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 = from any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;  // seconds
  float offset = 0;    // normalised start time in the destination
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;
  AvatarMaskRef mask;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // any-state ones first, then in authored order
  int FindState(std::string_view name) const;
};

class AnimatorController {
 public:
  // Reads a controller; throws ContentError naming `fileName` and the field.
  static std::shared_ptr<const AnimatorController> FromJson(const Json& j, const std::string& name,
                                                            const std::string& fileName);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  int FindParameter(std::string_view name) const;
  int FindLayer(std::string_view name) const;
  const AnimationClip* ClipOf(const AnimatorState& s) const { return s.clip >= 0 ? &clips_[s.clip] : nullptr; }

 private:
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimationClip> clips_;
  std::vector<AnimatorLayer> layers_;
};

// A content reference to a controller by name ("controller": "HeroHulk"), loaded and cached on first use.
struct AnimatorControllerRef {
  std::shared_ptr<const AnimatorController> controller;
  const AnimatorController* operator->() const { return controller.get(); }
  const AnimatorController* get() const { return controller.get(); }
  explicit operator bool() const { return controller != nullptr; }
};

void ReadContent(const Json& j, AnimatorControllerRef& out, ReadContext& ctx);
Json WriteContent(const AnimatorControllerRef& r);

}  // namespace hc
