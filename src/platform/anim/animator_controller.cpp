/*
 * Turns a controller's JSON into an index-linked AnimatorController and stops at the first mistake
 * with an error that carries the file and field path. FromJson reads parameters, then clips, then
 * layers, and within a layer the states before the transitions, because names in later sections
 * are resolved to positions in the vectors filled by earlier ones. One Reader carries the file
 * name and current field through the whole parse. The content hooks at the end swap a controller
 * for its name and back, loading through the shared AnimationLibrary.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <set>

#include "platform/anim/animation_library.h"

namespace hc {

namespace {
constexpr const char* kAnyState = "AnyState";

// Reads the object `j` with known keys only; every failure names the file and the field path.
struct Reader {
  // Holds the path of the last field touched; it is overwritten before each read or failure.
  ReadContext ctx;

  // Called before an object's fields are read, so a misspelt optional key such as "treshold" is an
  // error and does not silently leave the default in place. The object check comes first because
  // the lookups that follow need an object.
  void Keys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || it.key() == a;
      if (!ok) Fail(Join(where, it.key()), "unknown field");
    }
  }
  // An empty prefix gives the bare key, so a bad top-level key is reported as "layer" and not
  // ".layer".
  static std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }
  // Must not return: callers go straight on to use the index or value they have just checked.
  [[noreturn]] void Fail(const std::string& field, const std::string& what) {
    ctx.field = field;
    ctx.Fail(what);
  }
  // Leaves `out` untouched when the key is absent, so the member initialisers in the header are
  // the defaults of the format. The result tells absent from present; an explicit null counts as
  // present.
  template <class T>
  bool Opt(const Json& j, const char* key, T& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    // Set before the read so that an error raised inside ReadValue names this key.
    ctx.field = Join(where, key);
    ReadValue(*it, out, ctx);
    return true;
  }
  template <class T>
  void Req(const Json& j, const char* key, T& out, const std::string& where) {
    if (!Opt(j, key, out, where)) Fail(Join(where, key), "missing");
  }
};

// The match is exact and case-sensitive; `t` keeps its old value when the name is unknown.
bool ParseType(const std::string& s, AnimatorParameterType& t) {
  if (s == "float") t = AnimatorParameterType::Float;
  else if (s == "int") t = AnimatorParameterType::Int;
  else if (s == "bool") t = AnimatorParameterType::Bool;
  else if (s == "trigger") t = AnimatorParameterType::Trigger;
  else return false;
  return true;
}

bool ParseMode(const std::string& s, ConditionMode& m) {
  static const std::pair<const char*, ConditionMode> kModes[] = {
      {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},   {"Greater", ConditionMode::Greater},
      {"Less", ConditionMode::Less},       {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual}};
  for (auto& [n, v] : kModes)
    if (s == n) { m = v; return true; }
  return false;
}

// Keeps a condition's test and its parameter's kind consistent at load time. Equals and NotEqual
// are for ints only, so "Equals" on a float parameter is refused.
bool ModeFits(ConditionMode m, AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
      return m == ConditionMode::If || m == ConditionMode::IfNot;
    case AnimatorParameterType::Float:
      return m == ConditionMode::Greater || m == ConditionMode::Less;
    case AnimatorParameterType::Int:
      return m == ConditionMode::Greater || m == ConditionMode::Less || m == ConditionMode::Equals ||
             m == ConditionMode::NotEqual;
  }
  // Reached only by a value outside the enum.
  return false;
}
}  // namespace

// The first match wins, and -1 means none. FromJson also calls this on a half-filled layer to spot
// a repeated state name.
int AnimatorLayer::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// Conditions store this index and not the name, so the order of parameters_ must not change once
// layers have been read.
int AnimatorController::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindLayer(std::string_view n) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == n) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& name,
                                                                       const std::string& fileName) {
  // Filled through a non-const pointer and returned as const, so callers only ever get a finished
  // controller; a failure midway discards it.
  auto c = std::make_shared<AnimatorController>();
  c->name_ = name;
  Reader r;
  r.ctx.file = fileName;
  r.Keys(j, {"parameters", "clips", "layers"}, "");

  // Parameters.
  if (auto it = j.find("parameters"); it != j.end()) {
    if (!it->is_object()) r.Fail("parameters", "expected an object of parameters");
    // Names are object keys here and for clips, so there is no duplicate check like the one for
    // layers and states, which are array entries.
    for (auto p = it->begin(); p != it->end(); ++p) {
      std::string where = "parameters." + p.key();
      r.Keys(*p, {"type", "default"}, where);
      AnimatorParameter par;
      par.name = p.key();
      std::string type;
      r.Req(*p, "type", type, where);
      if (!ParseType(type, par.type)) r.Fail(where + ".type", "expected \"float\", \"int\", \"bool\" or \"trigger\"");
      // The type has to be known by now, as the same "default" key goes to a different field for
      // each kind.
      switch (par.type) {
        case AnimatorParameterType::Float: r.Opt(*p, "default", par.defaultFloat, where); break;
        case AnimatorParameterType::Int: r.Opt(*p, "default", par.defaultInt, where); break;
        case AnimatorParameterType::Bool: r.Opt(*p, "default", par.defaultBool, where); break;
        case AnimatorParameterType::Trigger:
          if (p->contains("default")) r.Fail(where + ".default", "a trigger has no default");
          break;
      }
      c->parameters_.push_back(std::move(par));
    }
  }

  // Clips.
  if (auto it = j.find("clips"); it != j.end()) {
    if (!it->is_object()) r.Fail("clips", "expected an object of clips");
    for (auto cl = it->begin(); cl != it->end(); ++cl) {
      std::string where = "clips." + cl.key();
      r.Keys(*cl, {"length", "loop", "events"}, where);
      AnimationClip clip;
      clip.name = cl.key();
      r.Req(*cl, "length", clip.length, where);
      // The negated comparison also catches NaN, which `length <= 0` would let through. The range
      // checks below are written the same way.
      if (!(clip.length > 0.0f)) r.Fail(where + ".length", "a clip's length must be more than 0 seconds");
      r.Opt(*cl, "loop", clip.loop, where);
      if (auto ev = cl->find("events"); ev != cl->end()) {
        if (!ev->is_array()) r.Fail(where + ".events", "expected an array");
        for (size_t i = 0; i < ev->size(); ++i) {
          std::string ew = where + ".events[" + std::to_string(i) + "]";
          const Json& e = (*ev)[i];
          r.Keys(e, {"time", "function", "int"}, ew);
          AnimationEvent event;
          r.Req(e, "time", event.time, ew);
          if (!(event.time >= 0.0f && event.time <= 1.0f)) r.Fail(ew + ".time", "a normalised time must be 0..1");
          r.Req(e, "function", event.function, ew);
          if (event.function.empty()) r.Fail(ew + ".function", "must name an operation");
          r.Opt(e, "int", event.intParameter, ew);
          clip.events.push_back(std::move(event));
        }
        // Stable, so events at the same time keep their authored order: A at 0.5, B at 0.2, C at
        // 0.5 become B, A, C. Sorting after the loop keeps the index in an error message equal to
        // the position in the file.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
      }
      c->clips_.push_back(std::move(clip));
    }
  }
  auto findClip = [&](const std::string& n) {
    for (size_t i = 0; i < c->clips_.size(); ++i)
      if (c->clips_[i].name == n) return static_cast<int>(i);
    return -1;
  };

  // Layers.
  auto layersIt = j.find("layers");
  // The only required section at the top level; parameters and clips may be left out.
  if (layersIt == j.end() || !layersIt->is_array() || layersIt->empty())
    r.Fail("layers", "expected an array of at least one layer");
  std::set<std::string> layerNames;
  for (size_t li = 0; li < layersIt->size(); ++li) {
    const Json& lj = (*layersIt)[li];
    // Goes by index until the name is known to be usable; after that, errors say "layers.Base"
    // instead of "layers[0]".
    std::string where = "layers[" + std::to_string(li) + "]";
    r.Keys(lj, {"name", "weight", "mask", "default", "states", "transitions"}, where);
    AnimatorLayer layer;
    r.Req(lj, "name", layer.name, where);
    // insert() reports false in `second` when the name is already in the set, so one call both
    // tests and records it.
    if (layer.name.empty() || !layerNames.insert(layer.name).second)
      r.Fail(where + ".name", "layer names must be present and distinct");
    where = "layers." + layer.name;
    r.Opt(lj, "weight", layer.weight, where);
    if (!(layer.weight >= 0.0f && layer.weight <= 1.0f)) r.Fail(where + ".weight", "a weight must be 0..1");
    r.Opt(lj, "mask", layer.mask, where);

    auto st = lj.find("states");
    if (st == lj.end() || !st->is_array() || st->empty())
      r.Fail(where + ".states", "expected an array of at least one state");
    for (size_t si = 0; si < st->size(); ++si) {
      const Json& sj = (*st)[si];
      std::string sw = where + ".states[" + std::to_string(si) + "]";
      r.Keys(sj, {"name", "clip", "speed"}, sw);
      AnimatorState s;
      r.Req(sj, "name", s.name, sw);
      // AnyState is reserved because "from" is compared with it before states are searched; a
      // state of that name could never be a source.
      if (s.name.empty() || s.name == kAnyState) r.Fail(sw + ".name", "a state needs a name other than AnyState");
      if (layer.FindState(s.name) >= 0) r.Fail(sw + ".name", "state \"" + s.name + "\" is defined twice");
      std::string clipName;
      // Without the key the clip stays -1, but a name that matches no clip is an error and not an
      // empty state.
      if (r.Opt(sj, "clip", clipName, sw)) {
        s.clip = findClip(clipName);
        if (s.clip < 0) r.Fail(sw + ".clip", "no clip named \"" + clipName + "\"");
      }
      r.Opt(sj, "speed", s.speed, sw);
      if (!(s.speed >= 0.0f)) r.Fail(sw + ".speed", "a state's speed must not be negative");
      layer.states.push_back(std::move(s));
    }
    // Looked up after all states are in, so it may name any of them. Left out, it stays 0, the
    // first state, which exists because an empty list was refused above.
    std::string def;
    if (r.Opt(lj, "default", def, where)) {
      layer.defaultState = layer.FindState(def);
      if (layer.defaultState < 0) r.Fail(where + ".default", "no state named \"" + def + "\"");
    }

    // Kept apart while reading so that any-state transitions can be put first. Authored as Idle to
    // Run, AnyState to Hit, Run to Idle, the layer ends up with AnyState to Hit, Idle to Run, Run
    // to Idle.
    std::vector<AnimatorTransition> anyTransitions, ownTransitions;
    if (auto tr = lj.find("transitions"); tr != lj.end()) {
      if (!tr->is_array()) r.Fail(where + ".transitions", "expected an array");
      for (size_t ti = 0; ti < tr->size(); ++ti) {
        const Json& tj = (*tr)[ti];
        std::string tw = where + ".transitions[" + std::to_string(ti) + "]";
        r.Keys(tj, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"},
               tw);
        AnimatorTransition t;
        std::string from, to;
        r.Req(tj, "from", from, tw);
        r.Req(tj, "to", to, tw);
        if (from == kAnyState) {
          // From here on a negative `from` can only mean AnyState, since an unknown name fails in
          // the other branch.
          t.from = -1;
        } else {
          t.from = layer.FindState(from);
          if (t.from < 0) r.Fail(tw + ".from", "no state named \"" + from + "\"");
        }
        // "AnyState" as a destination fails here too, because no state can carry that name.
        t.to = layer.FindState(to);
        if (t.to < 0) r.Fail(tw + ".to", "no state named \"" + to + "\"");
        r.Opt(tj, "hasExitTime", t.hasExitTime, tw);
        r.Opt(tj, "exitTime", t.exitTime, tw);
        // No upper limit, unlike the offset: an exit time above 1 is accepted.
        if (!(t.exitTime >= 0.0f)) r.Fail(tw + ".exitTime", "must not be negative");
        r.Opt(tj, "duration", t.duration, tw);
        if (!(t.duration >= 0.0f)) r.Fail(tw + ".duration", "must not be negative");
        r.Opt(tj, "offset", t.offset, tw);
        if (!(t.offset >= 0.0f && t.offset <= 1.0f)) r.Fail(tw + ".offset", "a normalised time must be 0..1");
        r.Opt(tj, "canTransitionToSelf", t.canTransitionToSelf, tw);
        // With hasExitTime ruled out, the condition check below makes every any-state transition
        // carry at least one condition.
        if (t.from < 0 && t.hasExitTime) r.Fail(tw + ".hasExitTime", "a transition from AnyState has no exit time");
        if (auto cs = tj.find("conditions"); cs != tj.end()) {
          if (!cs->is_array()) r.Fail(tw + ".conditions", "expected an array");
          for (size_t ci = 0; ci < cs->size(); ++ci) {
            const Json& cj = (*cs)[ci];
            std::string cw = tw + ".conditions[" + std::to_string(ci) + "]";
            r.Keys(cj, {"parameter", "mode", "threshold"}, cw);
            AnimatorCondition cond;
            std::string pn, mode;
            r.Req(cj, "parameter", pn, cw);
            cond.parameter = c->FindParameter(pn);
            if (cond.parameter < 0) r.Fail(cw + ".parameter", "no parameter named \"" + pn + "\"");
            r.Req(cj, "mode", mode, cw);
            if (!ParseMode(mode, cond.mode))
              r.Fail(cw + ".mode", "expected If, IfNot, Greater, Less, Equals or NotEqual");
            // Must follow the lookup check above, since the index is used on parameters_ here.
            if (!ModeFits(cond.mode, c->parameters_[cond.parameter].type))
              r.Fail(cw + ".mode", "\"" + mode + "\" does not apply to the parameter's type");
            // Optional for every mode; left out, the threshold is 0.
            r.Opt(cj, "threshold", cond.threshold, cw);
            t.conditions.push_back(cond);
          }
        }
        // Without an exit time and without conditions a transition would fire every frame.
        if (!t.hasExitTime && t.conditions.empty())
          r.Fail(tw + ".conditions", "a transition without an exit time needs at least one condition");
        (t.from < 0 ? anyTransitions : ownTransitions).push_back(std::move(t));
      }
    }
    layer.transitions = std::move(anyTransitions);
    layer.transitions.insert(layer.transitions.end(), ownTransitions.begin(), ownTransitions.end());
    c->layers_.push_back(std::move(layer));
  }
  return c;
}

// Null clears the reference. If loading fails, `out` keeps what it held, because the assignment
// comes after the library call.
void ReadContent(const Json& j, AnimatorControllerRef& out, ReadContext& ctx) {
  if (j.is_null()) {
    out.controller.reset();
    return;
  }
  if (!j.is_string()) ctx.Fail("expected the name of an animation controller or null");
  try {
    out.controller = AnimationLibrary::Shared().Controller(j.get<std::string>());
  } catch (const ContentError& e) {
    // The controller's own file and field, plus where it was named from.
    throw ContentError(std::string(e.what()) + " (named by " + ctx.Where() + ")");
  }
}

// Only the name is written, so reading it back depends on the library finding that controller
// again.
Json WriteContent(const AnimatorControllerRef& r) { return r.controller ? Json(r.controller->name()) : Json(nullptr); }

}  // namespace hc
