#pragma once
// The animation controller of a scene object: plays the states of an authored controller (see
// animator_controller.h) on its layers, moves between them on parameter conditions and exit times, and calls
// the clips' events as named operations of the object's behaviours (object().SendMessage(function, int)).
// The AnimatorSystem advances every enabled animator after the frame's updates, with game time (or real time
// for unscaledTime animators), so a time scale of 0 freezes them.
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/avatar_mask.h"
#include "platform/behaviour.h"

namespace hc {

struct AnimatorStateInfo {
  bool valid = false;
  std::string name;
  std::string layerName;
  // Fraction of the clip played; the whole part counts completed loops (a non-looping state goes past 1).
  float normalizedTime = 0;
  float length = 0;  // seconds of the state's clip
  bool loop = false;
  float speed = 1;
  // The state's own name or its "Layer.State" path.
  bool IsName(std::string_view n) const { return valid && (n == name || n == layerName + "." + name); }
};

// What animates one body part: each layer state's share (weights add up to 1 or less).
struct BodyPartInfluence {
  int layer = 0;
  std::string state;
  float normalizedTime = 0;
  float weight = 0;
};

class Animator : public Behaviour {
 public:
  AnimatorControllerRef controller;
  float speed = 1;               // playback speed of every layer; negative values play as 0
  bool unscaledTime = false;     // advance with real time (menus that animate while the game is paused)
  bool keepStateOnDisable = false;
  HC_FIELDS(Animator, controller, speed, unscaledTime, keepStateOnDisable)

  // Play(state, layer, normalizedTime) without a time: a state already playing goes on, another starts at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  // Parameters. A missing name or a wrong kind is logged once per name; numbers between int and float
  // parameters are converted.
  void SetBool(std::string_view name, bool v);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int v);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Playback. Layer -1 = the first layer that has the state. An unknown state is logged and ignored.
  void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  void CrossFade(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0);
  // Back to the controller's defaults: parameters, weights and each layer's default state.
  void Rebind();

  // Layers. The base layer's weight is always 1.
  int layerCount() const;
  int GetLayerIndex(std::string_view name) const;
  std::string GetLayerName(int layer) const;
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;
  // The body mask of a layer (shared with whoever else holds that mask), or null for all parts.
  AvatarMask* GetLayerMask(int layer) const;
  void SetLayerMask(int layer, AvatarMaskRef mask);

  // Current state info.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // the destination while in transition
  bool IsInTransition(int layer) const;
  std::vector<BodyPartInfluence> GetBodyPartInfluences(AvatarMaskBodyPart part) const;

  // One step of `dt` seconds (the AnimatorSystem calls this; tools may too).
  void Advance(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int FindState(std::string_view state, int& layer) const;
  void SetNumber(std::string_view name, const char* op, AnimatorParameterType given, double v);
  struct Playing {
    int state = -1;
    float time = 0;     // normalised
    bool fresh = true;  // not advanced since it began: an event at its start time is still due
  };
  struct LayerRuntime {
    Playing current;
    Playing next;
    bool inTransition = false;
    float elapsed = 0;
    float duration = 0;
    float weight = 1;
    AvatarMaskRef mask;
  };
  struct DueEvent {
    int layer;
    float at;
    const AnimationEvent* event;
  };

  bool Ready() const;
  void EnsureRuntime() const;
  int Param(std::string_view name, const char* op) const;
  void AdvancePlaying(int layer, Playing& p, float dt, std::vector<DueEvent>& due) const;
  bool CheckTransitions(int layer, float t0, float t1, bool fresh);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Begin(int layer, int state, float normalizedTime, float duration);
  AnimatorStateInfo Info(int layer, const Playing& p) const;
  float ClipLength(int layer, int state) const;
  bool ClipLoops(int layer, int state) const;
  float EffectiveSpeed() const;

  // Run-time state, built lazily from the controller (mutable so queries can build it too).
  mutable std::shared_ptr<const AnimatorController> built_;
  mutable std::vector<float> floats_;
  mutable std::vector<int> ints_;
  mutable std::vector<char> flags_;  // bools and triggers
  mutable std::vector<LayerRuntime> layers_;
  mutable std::set<std::string, std::less<>> warned_;
  bool needsReset_ = false;
};

}  // namespace hc
