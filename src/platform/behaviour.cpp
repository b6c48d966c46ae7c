/*
 * Gives each behaviour its identity, its on/off switch and its timed work. Sequences and delayed
 * calls are handed to the world's scheduler with this behaviour as their owner, which is how they
 * are later found, stopped or cancelled together. Operation tables let a call be scheduled by
 * name, and a derived class's table builds on that of its base.
 */
#include "platform/behaviour.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

// The slot is taken for the whole lifetime of the object and given back in the destructor.
Behaviour::Behaviour() { slot_ = SlotTable::Acquire(this); }
Behaviour::~Behaviour() { SlotTable::Release(slot_); }

// Needs the behaviour to sit on an object, so the stop, cancel and query methods test object_
// first.
World& Behaviour::world() const { return object_->world(); }

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy() && !destroyed_;
}

// These four bodies run only for a behaviour that doesn't override the hook, and each tells the
// world so.
void Behaviour::FixedUpdate() { world().LacksHook(*this, World::kFixedHook); }
void Behaviour::Update() { world().LacksHook(*this, World::kUpdateHook); }
void Behaviour::LateUpdate() { world().LacksHook(*this, World::kLateHook); }
void Behaviour::OnGUI() { world().LacksHook(*this, World::kGuiHook); }

// The flag changes before the world is told, so isActiveAndEnabled already gives the new answer
// during that call. Without an object, or once destroyed, only the flag changes.
void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_ || destroyed_) return;
  if (on) object_->world().EnableBehaviour(this);
  else object_->world().DisableBehaviour(this);
}

// Checks the object and not enabled_, so a disabled behaviour on an active object can still start
// a sequence.
SequenceHandle Behaviour::StartSequence(Sequence seq) {
  if (!object_ || !object_->activeInHierarchy() || destroyed_) {
    // Sequences can't run on an inactive object; they would be stopped at once anyway.
    log::Warning("sequence not started: \"{}\" is inactive", object_ ? object_->name() : std::string("?"));
    return {};
  }
  World& w = world();
  return w.sequences().Start(this, std::move(seq), w.time());
}

void Behaviour::StopSequence(SequenceHandle h) {
  if (object_) world().sequences().Stop(h);
}
void Behaviour::StopAllSequences() {
  if (object_) world().sequences().StopOwner(this);
}
bool Behaviour::IsRunning(SequenceHandle h) const { return object_ && world().sequences().IsRunning(h); }

// A negative delay counts as 0: at time 10 a delay of -2 is due at 10, not 8. The closing 0 is the
// repeat interval, meaning a single call.
ScheduledCallId Behaviour::Invoke(std::function<void()> fn, float delay) {
  World& w = world();
  return {w.sequences().Schedule(this, std::move(fn), w.time().time + std::max(0.0f, delay), 0)};
}

// The interval is kept to at least 0.0001 s, because 0 is what a single call passes.
ScheduledCallId Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
  World& w = world();
  return {w.sequences().Schedule(this, std::move(fn), w.time().time + std::max(0.0f, delay), std::max(rate, 1e-4f))};
}

// Accepts only operations that take no argument; for an unknown name it warns, schedules nothing
// and returns false.
bool Behaviour::Invoke(std::string_view operation, float delay) {
  const NamedOperation* op = Operations().Find(operation, false);
  if (!op) {
    log::Warning("Trying to Invoke method: {}.{} couldn't be called.", TypeName(), operation);
    return false;
  }
  auto call = op->noArg;
  World& w = world();
  w.sequences().Schedule(this, [this, call] { call(this); }, w.time().time + std::max(0.0f, delay), 0, op->name);
  return true;
}

// Works like the named Invoke, with the same lower bound on the interval as the other
// InvokeRepeating.
bool Behaviour::InvokeRepeating(std::string_view operation, float delay, float rate) {
  const NamedOperation* op = Operations().Find(operation, false);
  if (!op) {
    log::Warning("Trying to Invoke method: {}.{} couldn't be called.", TypeName(), operation);
    return false;
  }
  auto call = op->noArg;
  World& w = world();
  w.sequences().Schedule(this, [this, call] { call(this); }, w.time().time + std::max(0.0f, delay),
                         std::max(rate, 1e-4f), op->name);
  return true;
}

// Cancels one call by its id, while the version without arguments cancels everything this
// behaviour owns.
void Behaviour::CancelInvoke(ScheduledCallId id) {
  if (object_) world().sequences().Cancel(id.id);
}
void Behaviour::CancelInvoke() {
  if (object_) world().sequences().CancelOwner(this);
}
bool Behaviour::IsInvoking() const { return object_ && world().sequences().HasScheduled(this); }

// The default for a behaviour without fields: `{}` passes, while null or any named field fails.
void Behaviour::ReadFields(const Json& fields, ReadContext& ctx) {
  if (!fields.is_object() || !fields.empty()) ctx.Fail("this behaviour has no fields");
}

// One empty table is shared by all behaviours that declare no operations.
const OperationTable& Behaviour::Operations() const {
  static const OperationTable empty;
  return empty;
}

// A name may appear twice, once with an int argument and once without; wantInt picks which of them
// counts as a match.
const NamedOperation* OperationTable::Find(std::string_view name, bool wantInt) const {
  for (const NamedOperation& op : ops)
    if (name == op.name && (wantInt ? op.intArg != nullptr : op.noArg != nullptr)) return &op;
  return nullptr;
}

bool OperationTable::Has(std::string_view name) const {
  return std::any_of(ops.begin(), ops.end(), [&](const NamedOperation& o) { return name == o.name; });
}

// If the base has Fire() and Fire(int) and the derived class declares Fire(), the result is the
// base's Fire(int) followed by the derived Fire(). Dropping the replaced entry matters because
// Find returns the first match, and base entries come first.
OperationTable MergeOperations(const OperationTable& base, std::initializer_list<NamedOperation> own) {
  OperationTable t;
  // A derived class's operation of the same name and shape replaces the base's (it is usually an override).
  for (const NamedOperation& b : base.ops) {
    bool replaced = std::any_of(own.begin(), own.end(), [&](const NamedOperation& o) {
      return std::string_view(o.name) == b.name && (o.intArg != nullptr) == (b.intArg != nullptr);
    });
    if (!replaced) t.ops.push_back(b);
  }
  t.ops.insert(t.ops.end(), own.begin(), own.end());
  return t;
}

}  // namespace hc
