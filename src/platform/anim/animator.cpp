/*
 * Plays an animator controller's states layer by layer and reports which states shape each body
 * part. The controller is shared and read-only; this object holds its own parameter values, layer
 * weights, masks and playback times, and Rebind builds them anew. Setters store parameters, and
 * Advance later plays each layer, tests its transitions against them and gathers the clip events
 * passed. The events go out as messages only after all layers have stepped. Public calls that need
 * the controller check Ready first, so a swapped controller is picked up at the next call.
 */
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/anim/animator_system.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(Animator);

namespace {
const char* TypeWord(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}
// Upper bound on loops of one clip in one step: a stall on a very short clip cannot flood the frame.
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

// --- lifecycle ---

void Animator::Awake() { EnsureRuntime(); }

void Animator::OnEnable() {
  // Disabling only marks the reset and enabling carries it out, so parameters and playback can
  // still be read in between.
  if (needsReset_) Rebind();
  needsReset_ = false;
  world().Service<AnimatorSystem>().Register(this);
}

void Animator::OnDisable() {
  if (auto* sys = world().FindService<AnimatorSystem>()) sys->Unregister(this);
  needsReset_ = !keepStateOnDisable;
}

bool Animator::Ready() const {
  EnsureRuntime();
  return built_ != nullptr;
}

// Compares controller pointers, so a swap takes effect at the next use and drops the old parameter
// values and playback. It is const because the getters reach it through Ready, hence the cast.
void Animator::EnsureRuntime() const {
  if (built_ == controller.controller) return;
  built_ = controller.controller;
  const_cast<Animator*>(this)->Rebind();
}

void Animator::Rebind() {
  built_ = controller.controller;
  floats_.clear();
  ints_.clear();
  flags_.clear();
  layers_.clear();
  if (!built_) return;
  for (const auto& p : built_->parameters()) {
    // All three lists get an entry for each parameter whatever its type, so one parameter index
    // fits them all. A trigger starts unset.
    floats_.push_back(p.defaultFloat);
    ints_.push_back(p.defaultInt);
    flags_.push_back(p.type == AnimatorParameterType::Bool ? p.defaultBool : false);
  }
  for (const auto& l : built_->layers()) {
    LayerRuntime rt;
    rt.current.state = l.defaultState;
    rt.weight = l.weight;
    rt.mask = l.mask;
    layers_.push_back(rt);
  }
}

// --- parameters ---

int Animator::Param(std::string_view name, const char* op) const {
  if (!Ready()) {
    // warned_ holds the keys already reported: empty for an absent controller, the bare name for
    // an unknown parameter, a suffixed name for a wrong type. A call made every frame thus cannot
    // fill the log.
    if (warned_.insert("").second)
      log::Warning("Animator on \"{}\" has no controller ({} \"{}\")", object().name(), op, name);
    return -1;
  }
  int i = built_->FindParameter(name);
  if (i < 0 && warned_.emplace(name).second)
    log::Warning("Animator on \"{}\": parameter \"{}\" does not exist", object().name(), name);
  return i;
}

namespace {
bool Numeric(AnimatorParameterType t) { return t == AnimatorParameterType::Float || t == AnimatorParameterType::Int; }
}

void Animator::SetBool(std::string_view name, bool v) {
  int i = Param(name, "SetBool");
  if (i < 0) return;
  auto t = built_->parameters()[i].type;
  if (t != AnimatorParameterType::Bool) {
    if (warned_.insert(std::string(name) + "#type").second)
      log::Warning("Animator on \"{}\": parameter \"{}\" is a {}, not a bool", object().name(), name, TypeWord(t));
    if (t != AnimatorParameterType::Trigger) return;
  }
  flags_[i] = v;
}

bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, "GetBool");
  return i >= 0 && flags_[i];
}

void Animator::SetInteger(std::string_view name, int v) { SetNumber(name, "SetInteger", AnimatorParameterType::Int, v); }

int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, "GetInteger");
  if (i < 0) return 0;
  return built_->parameters()[i].type == AnimatorParameterType::Float ? static_cast<int>(std::lround(floats_[i]))
                                                                      : ints_[i];
}

void Animator::SetFloat(std::string_view name, float v) { SetNumber(name, "SetFloat", AnimatorParameterType::Float, v); }

// Ints and floats convert into each other (one warning per name), since callers do not always agree on which
// a parameter is.
void Animator::SetNumber(std::string_view name, const char* op, AnimatorParameterType given, double v) {
  int i = Param(name, op);
  if (i < 0) return;
  auto t = built_->parameters()[i].type;
  if (!Numeric(t)) {
    if (warned_.insert(std::string(name) + "#type").second)
      log::Warning("Animator on \"{}\": parameter \"{}\" is a {}, not a number", object().name(), name, TypeWord(t));
    return;
  }
  if (t != given && warned_.insert(std::string(name) + "#conv").second)
    log::Warning("Animator on \"{}\": parameter \"{}\" is {}; set from {}", object().name(), name,
                 t == AnimatorParameterType::Float ? "a float" : "an int",
                 given == AnimatorParameterType::Float ? "a float" : "an int");
  // When the parameter's type and the caller's type differ, both lists are written: SetFloat with
  // 2.6 on an int parameter stores 2.6 in floats_ and 3 in ints_. When they agree, only that
  // type's list changes.
  if (t == AnimatorParameterType::Float || given == AnimatorParameterType::Float) floats_[i] = static_cast<float>(v);
  if (t == AnimatorParameterType::Int || given == AnimatorParameterType::Int)
    ints_[i] = given == AnimatorParameterType::Int ? static_cast<int>(v) : static_cast<int>(std::lround(v));
}

float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, "GetFloat");
  if (i < 0) return 0;
  return built_->parameters()[i].type == AnimatorParameterType::Int ? static_cast<float>(ints_[i]) : floats_[i];
}

void Animator::SetTrigger(std::string_view name) {
  int i = Param(name, "SetTrigger");
  if (i < 0) return;
  if (built_->parameters()[i].type != AnimatorParameterType::Trigger) {
    if (warned_.insert(std::string(name) + "#type").second)
      log::Warning("Animator on \"{}\": parameter \"{}\" is not a trigger", object().name(), name);
    return;
  }
  // Stays set until a transition that tests it is taken, or until ResetTrigger, SetBool with false
  // or Rebind clears it.
  flags_[i] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  int i = Param(name, "ResetTrigger");
  if (i >= 0 && built_->parameters()[i].type == AnimatorParameterType::Trigger) flags_[i] = false;
}

bool Animator::HasParameter(std::string_view name) const { return Ready() && built_->FindParameter(name) >= 0; }

// --- playback ---

void Animator::Begin(int layer, int state, float normalizedTime, float duration) {
  LayerRuntime& l = layers_[layer];
  // The last value marks the state as fresh, so an event or exit time lying exactly on the start
  // still counts in the first step. A negative start becomes 0.
  Playing p{state, std::max(0.0f, normalizedTime), true};
  if (duration > 0) {
    l.next = p;
    l.inTransition = true;
    l.elapsed = 0;
    l.duration = duration;
  } else {
    l.current = p;
    l.inTransition = false;
    l.next = {};
  }
}

// The state's index on `layer`; layer -1 searches every layer and sets `layer` to the one that has it.
int Animator::FindState(std::string_view state, int& layer) const {
  const auto& layers = built_->layers();
  if (layer >= 0) return layers[layer].FindState(state);
  for (size_t i = 0; i < layers.size(); ++i)
    if (int s = layers[i].FindState(state); s >= 0) {
      // The lowest layer that has the state wins, and the caller's variable now holds an index it
      // can use on layers_.
      layer = static_cast<int>(i);
      return s;
    }
  return -1;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!Ready()) {
    log::Warning("Animator on \"{}\" has no controller (Play \"{}\")", object().name(), state);
    return;
  }
  const auto& layers = built_->layers();
  if (layer >= static_cast<int>(layers.size()) || layer < -1) {
    log::Warning("Animator on \"{}\": Play \"{}\": no layer {}", object().name(), state, layer);
    return;
  }
  int s = FindState(state, layer);
  if (s < 0) {
    log::Warning("Animator on \"{}\": Play: state \"{}\" could not be found", object().name(), state);
    return;
  }
  LayerRuntime& l = layers_[layer];
  // With kKeepTime, asking for the state that already plays changes nothing, so Play may be called
  // every frame. During a fade the call does go through: it ends the fade and starts the state
  // from 0.
  if (normalizedTime == kKeepTime) {
    if (!l.inTransition && l.current.state == s) return;
    normalizedTime = 0;
  }
  Begin(layer, s, normalizedTime, 0);
}

void Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
  if (!(seconds > 0)) {
    Play(state, layer, normalizedTime);
    return;
  }
  if (!Ready()) return;
  const auto& layers = built_->layers();
  if (layer >= static_cast<int>(layers.size()) || layer < -1) return;
  int s = FindState(state, layer);
  if (s < 0) {
    log::Warning("Animator on \"{}\": CrossFade: state \"{}\" could not be found", object().name(), state);
    return;
  }
  LayerRuntime& l = layers_[layer];
  if (l.inTransition) l.current = l.next;  // a new fade starts from where the old one was heading
  Begin(layer, s, normalizedTime, seconds);
}

// --- layers ---

int Animator::layerCount() const { return Ready() ? static_cast<int>(layers_.size()) : 0; }

int Animator::GetLayerIndex(std::string_view name) const { return Ready() ? built_->FindLayer(name) : -1; }

std::string Animator::GetLayerName(int layer) const {
  return layer >= 0 && layer < layerCount() ? built_->layers()[layer].name : std::string();
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    log::Warning("Animator on \"{}\": SetLayerWeight: no layer {}", object().name(), layer);
    return;
  }
  // NaN is caught first because clamp would let it through.
  layers_[layer].weight = std::clamp(std::isnan(weight) ? 0.0f : weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return layer == 0 ? 1.0f : layers_[layer].weight;
}

AvatarMask* Animator::GetLayerMask(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].mask.get() : nullptr;
}

void Animator::SetLayerMask(int layer, AvatarMaskRef mask) {
  if (layer >= 0 && layer < layerCount()) layers_[layer].mask = std::move(mask);
}

// --- info ---

float Animator::ClipLength(int layer, int state) const {
  const AnimationClip* c = built_->ClipOf(built_->layers()[layer].states[state]);
  // A state without a clip counts as one second long, as in AdvancePlaying, so its time still
  // moves and its exit times can be reached.
  return c ? c->length : 1.0f;
}

bool Animator::ClipLoops(int layer, int state) const {
  const AnimationClip* c = built_->ClipOf(built_->layers()[layer].states[state]);
  return c && c->loop;
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
  AnimatorStateInfo info;
  if (p.state < 0) return info;
  const AnimatorLayer& l = built_->layers()[layer];
  info.valid = true;
  info.name = l.states[p.state].name;
  info.layerName = l.name;
  info.normalizedTime = p.time;
  info.length = ClipLength(layer, p.state);
  info.loop = ClipLoops(layer, p.state);
  info.speed = l.states[p.state].speed;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount() || !layers_[layer].inTransition) return {};
  return Info(layer, layers_[layer].next);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].inTransition;
}

std::vector<BodyPartInfluence> Animator::GetBodyPartInfluences(AvatarMaskBodyPart part) const {
  std::vector<BodyPartInfluence> out;
  float remaining = 1;
  // Layers are served from the top down, each taking its weight of what those above left. With
  // layer 1 at weight 0.5 and a quarter through a fade, its current state gets 0.375, its next
  // 0.125, and an unmasked layer 0 the other 0.5.
  for (int i = layerCount() - 1; i >= 0 && remaining > 0; --i) {
    const LayerRuntime& l = layers_[i];
    float w = i == 0 ? 1.0f : l.weight;
    // A masked-out part takes nothing from this layer, so the whole remainder passes down. If the
    // base layer masks it too, the shares add up to less than 1.
    if (l.mask && !l.mask->GetHumanoidBodyPartActive(part)) w = 0;
    float share = remaining * w;
    if (share > 0) {
      float blend = l.inTransition && l.duration > 0 ? std::clamp(l.elapsed / l.duration, 0.0f, 1.0f) : 0.0f;
      const AnimatorLayer& al = built_->layers()[i];
      if (blend < 1) out.push_back({i, al.states[l.current.state].name, l.current.time, share * (1 - blend)});
      if (blend > 0) out.push_back({i, al.states[l.next.state].name, l.next.time, share * blend});
    }
    remaining -= share;
  }
  // Puts the base layer first for the caller; within a fading layer the next state now stands
  // ahead of the current one.
  std::reverse(out.begin(), out.end());
  return out;
}

// --- stepping ---

float Animator::EffectiveSpeed() const {
  if (speed < 0 || std::isnan(speed)) {
    if (warned_.insert("#speed").second)
      log::Warning("Animator on \"{}\": speed {} plays as 0 (no reverse playback)", object().name(), speed);
    return 0;
  }
  return speed;
}

void Animator::AdvancePlaying(int layer, Playing& p, float dt, std::vector<DueEvent>& due) const {
  const AnimatorState& st = built_->layers()[layer].states[p.state];
  const AnimationClip* clip = built_->ClipOf(st);
  float length = clip ? clip->length : 1.0f;
  // Time counts in clip lengths: 0.1 s at state speed 2 on a 0.5 s clip moves it by 0.4.
  float delta = dt * st.speed / length;
  // A step that does not move leaves fresh set, so events on the start instant wait for the first
  // real step.
  if (!(delta > 0)) return;
  float t0 = p.time, t1 = p.time + delta;
  bool closed = p.fresh;  // the start instant of a fresh state is still to come
  p.fresh = false;
  p.time = t1;
  if (!clip || clip->events.empty()) return;
  // The range normally leaves out its start and takes in its end, so an event on the border of two
  // steps fires once.
  auto inRange = [&](float at) { return (closed ? at >= t0 : at > t0) && at <= t1; };
  if (!clip->loop) {
    for (const auto& e : clip->events)
      if (inRange(e.time)) due.push_back({layer, e.time, &e});
    return;
  }
  // Loop k plays the clip over [k, k + 1]; an event at e is due at k + e for every loop k the step touches.
  long long first = std::max(0LL, static_cast<long long>(std::floor(t0)) - 1);
  // For a step from 0.9 to 1.2, loops 0 and 1 are tried, and an event at 0.1 is due at 1.1. The
  // search begins one loop early because an event at 1 falls on the start of the next loop. Loops
  // beyond the cap queue no events, though the time has moved the full way.
  long long last = std::min(static_cast<long long>(std::floor(t1)), first + kMaxLoopsPerStep);
  for (long long k = first; k <= last; ++k)
    for (const auto& e : clip->events) {
      float at = static_cast<float>(k) + e.time;
      if (inRange(at)) due.push_back({layer, at, &e});
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const auto type = built_->parameters()[c.parameter].type;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = flags_[c.parameter]; break;
      case ConditionMode::IfNot: ok = !flags_[c.parameter]; break;
      case ConditionMode::Greater:
        ok = type == AnimatorParameterType::Int ? ints_[c.parameter] > c.threshold : floats_[c.parameter] > c.threshold;
        break;
      case ConditionMode::Less:
        ok = type == AnimatorParameterType::Int ? ints_[c.parameter] < c.threshold : floats_[c.parameter] < c.threshold;
        break;
      case ConditionMode::Equals: ok = ints_[c.parameter] == static_cast<int>(std::lround(c.threshold)); break;
      case ConditionMode::NotEqual: ok = ints_[c.parameter] != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::CheckTransitions(int layer, float t0, float t1, bool fresh) {
  LayerRuntime& l = layers_[layer];
  const AnimatorLayer& al = built_->layers()[layer];
  const int cur = l.current.state;
  const bool loops = ClipLoops(layer, cur);
  for (const AnimatorTransition& t : al.transitions) {
    if (t.from >= 0 && t.from != cur) continue;
    // A negative from stands for any state. Without this test, a condition that stays true could
    // restart the current state again and again.
    if (t.from < 0 && t.to == cur && !t.canTransitionToSelf) continue;
    if (t.hasExitTime) {
      bool reached;
      if (loops && t.exitTime < 1) {
        // A looping state offers its exit once per loop, at the exit time of that loop.
        float frac = t.exitTime;
        // With an exit time of 0.75, a step from 1.7 to 1.8 gives k = 1 and an exit at 1.75,
        // inside the step; the next step, to 1.9, finds it already behind. The conditions must
        // therefore hold in the very step that passes the exit.
        long long k = static_cast<long long>(std::floor(t1 - frac));
        float at = static_cast<float>(k) + frac;
        reached = k >= 0 && (fresh ? at >= t0 : at > t0) && at <= t1;
      } else if (loops) {
        reached = (fresh ? t.exitTime >= t0 : t.exitTime > t0) && t.exitTime <= t1;
      } else {
        reached = t1 >= t.exitTime;  // a finished clip waits at its end until the conditions hold
      }
      if (!reached) continue;
    }
    if (!ConditionsHold(t)) continue;
    // Triggers are used up only when the transition is taken. Layers step in index order, so a
    // trigger spent here already reads as unset on higher layers in the same Advance.
    for (const auto& c : t.conditions)
      if (built_->parameters()[c.parameter].type == AnimatorParameterType::Trigger) flags_[c.parameter] = false;
    Begin(layer, t.to, t.offset, t.duration);
    return true;
  }
  return false;
}

void Animator::Advance(float dt) {
  if (!Ready() || !(dt > 0)) return;
  // At speed 0 no time passes, but transitions are still tested, so one without an exit time can
  // start while playback stands still.
  const float step = dt * EffectiveSpeed();
  std::vector<DueEvent> due;
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
    LayerRuntime& l = layers_[i];
    if (l.inTransition) {
      // Both states of a fade move on and queue their events, and no transition is tested until it
      // is over. The fade runs on the scaled step: at speed 2, one of 0.3 s takes 0.15 s.
      AdvancePlaying(i, l.current, step, due);
      AdvancePlaying(i, l.next, step, due);
      l.elapsed += step;
      if (l.elapsed >= l.duration) {
        l.current = l.next;
        l.inTransition = false;
        l.next = {};
      }
      continue;
    }
    // Read before AdvancePlaying, which clears the flag and moves the time; CheckTransitions needs
    // the values from the start of the step.
    bool fresh = l.current.fresh;
    float t0 = l.current.time;
    AdvancePlaying(i, l.current, step, due);
    CheckTransitions(i, t0, l.current.time, fresh);
  }
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(), [](const DueEvent& a, const DueEvent& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.at < b.at;
  });
  // Copies: a receiver may swap the controller or destroy this animator.
  std::vector<std::pair<std::string, int>> calls;
  for (const auto& d : due) calls.emplace_back(d.event->function, d.event->intParameter);
  auto keep = built_;
  Handle<Animator> self = handle<Animator>();
  for (const auto& [fn, value] : calls) {
    // An earlier message may have disabled or destroyed this animator; the remaining calls are
    // then dropped.
    if (!self || !isActiveAndEnabled()) break;
    object().SendMessage(fn, value);
  }
}

}  // namespace hc
