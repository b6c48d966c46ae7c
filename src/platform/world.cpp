/*
 * Keeps a tree of objects with their behaviours and drives both through creation, frames and
 * destruction. An object that becomes active goes through Activate to EnableBehaviour, which
 * registers its behaviours in the update lists and queues them for Start; Tick then runs the
 * starts, the fixed steps, the update passes and, last, the queued destructions. Callbacks may
 * change the tree at nearly any point, so the code holds handles across them, walks growing lists
 * by index and blanks list slots instead of erasing them. Lookups by tag or kind use cached lists
 * that tree changes mark as out of date.
 */
#include "platform/world.h"

#include <bit>
#include <algorithm>
#include <exception>
#include <set>

#include "platform/behaviour_registry.h"
#include "platform/behaviour_refs.h"
#include "platform/guarded.h"
#include "platform/log.h"

namespace hc {

namespace {
// The newest world that is not dormant. Destroying it leaves null here; an earlier world that is
// still alive does not become current again.
World* gCurrent = nullptr;
uint64_t gNextWorldId = 1;

}  // namespace

// The two generators start from different seeds derived from one option, so drawing from one
// neither advances nor mirrors the other.
World::World(WorldOptions options)
    : options_(options), id_(gNextWorldId++), random_(options.seed), cosmeticRandom_(options.seed ^ 0x9e3779b97f4a7c15ull) {
  if (!options_.dormant) gCurrent = this;
}

World::~World() {
  ++tearingDown_;
  // Behaviours see their usual OnDisable and OnDestroy while the services they use still exist. Objects
  // their callbacks create on the way out go too, so nothing outlives the world.
  for (int pass = 0; !roots_.empty(); ++pass) {
    // Passes 0 to 15 each destroy the roots present at their start. The limit ends a teardown in
    // which callbacks create a new object every time.
    if (pass == 16) {
      log::Error("objects kept being created while the world closed; {} left unfreed", roots_.size());
      break;
    }
    std::vector<SceneObject*> all = roots_;
    for (SceneObject* r : all) DestroyNow(r);
  }
  sequences_.Clear();
  // This list holds bare pointers to what systems_ owns, so it is emptied first. The systems then
  // go in reverse order of adding, the last one first.
  orderedSystems_.clear();
  while (!systems_.empty()) systems_.pop_back();
  if (gCurrent == this) gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }

// --- objects ---

SceneObject* World::NewObject(std::string name, SceneObject* parent) {
  // The tree owns the object through a bare pointer, and DestroyNow is what frees it. The new
  // object takes its parent's active state directly, without running callbacks.
  auto* o = new SceneObject(*this, std::move(name));
  ++objectCount_;
  TouchHierarchy();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(o);
  }
  return o;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  // A parent from another world is dropped and the object becomes a root here, since a tree must
  // not span two worlds.
  if (parent && &parent->world() != this) parent = nullptr;
  return NewObject(std::move(name), parent);
}

// Copies structure, transforms and empty behaviours of the same kinds, noting in map which new
// slot replaces which old one. Field values are left to CloneImpl, which works through pairs. It
// must run while building_ is raised, so that attaching a behaviour does not wake it half copied.
SceneObject* World::CopyTree(const SceneObject& src, SceneObject* parent, CloneMap& map,
                             std::vector<std::pair<Behaviour*, const Behaviour*>>& pairs) {
  SceneObject* o = NewObject(src.name_, parent);
  o->tag_ = src.tag_;
  TagJoined(*o);
  o->layer_ = src.layer_;
  o->activeSelf_ = src.activeSelf_;
  o->activeInHierarchy_ = src.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
  o->localPosition_ = src.localPosition_;
  o->localRotation_ = src.localRotation_;
  o->localScale_ = src.localScale_;
  o->worldDirty_ = true;
  map.slots[src.slot_] = o->slot_;
  for (const auto& b : src.behaviours_) {
    if (b->destroyed_) continue;
    std::unique_ptr<Behaviour> nb = b->NewSameKind();
    if (!nb) continue;
    nb->enabled_ = b->enabled_;
    map.slots[b->slot_] = nb->slot_;
    // The bare pointer stays good after the move below: ownership passes to the object, but the
    // behaviour stays where it is in memory.
    pairs.emplace_back(nb.get(), b.get());
    o->Attach(std::move(nb));
  }
  for (const SceneObject* c : src.children_)
    if (!c->destroyed_) CopyTree(*c, o, map, pairs);
  return o;
}

std::vector<SceneObject*> World::CloneImpl(const std::vector<const SceneObject*>& originals, SceneObject* parent,
                                           bool markAsClone, const Vec3* position, const Quat* rotation,
                                           const CloneSetup* configure) {
  if (parent && &parent->world() != this) parent = nullptr;
  CloneMap map;
  std::vector<std::pair<Behaviour*, const Behaviour*>> pairs;
  std::vector<SceneObject*> roots;
  // While this count is above zero, OnAttached, EnableBehaviour and Activate return at once. It is
  // a count and not a flag so that a clone made inside another clone's setup does not end the
  // outer build early.
  ++building_;
  for (const SceneObject* original : originals) {
    SceneObject* root = CopyTree(*original, parent, map, pairs);
    if (markAsClone) root->name_ += "(Clone)";
    if (position) root->SetPosition(*position);
    if (rotation) root->SetRotation(*rotation);
    roots.push_back(root);
  }
  // Fields are copied once the whole copy exists, so references inside it can be remapped.
  for (auto& [dst, src] : pairs) dst->CopyFieldsFrom(*src, map);
  // Still assembling: behaviours added or objects switched on by the setup wake with the rest below.
  if (configure && *configure)
    for (SceneObject* r : roots) (*configure)(*r);
  --building_;
  // Waking one root can destroy another, so each is looked up through its handle just before its
  // turn.
  std::vector<ObjectRef> handles;
  for (SceneObject* r : roots) handles.push_back(r->handle());
  for (ObjectRef& h : handles)
    if (SceneObject* r = h.get(); r && r->activeInHierarchy_) Activate(r);
  return roots;
}

SceneObject* World::Clone(const SceneObject& original, SceneObject* parent) {
  return CloneImpl({&original}, parent, true, nullptr, nullptr).front();
}

SceneObject* World::Clone(const SceneObject& original, const Vec3& position, const Quat& rotation,
                          SceneObject* parent) {
  return CloneImpl({&original}, parent, true, &position, &rotation).front();
}

SceneObject* World::Clone(const SceneObject& original, const CloneSetup& configure, SceneObject* parent) {
  return CloneImpl({&original}, parent, true, nullptr, nullptr, &configure).front();
}

SceneObject* World::Clone(const SceneObject& original, const Vec3& position, const Quat& rotation,
                          const CloneSetup& configure, SceneObject* parent) {
  return CloneImpl({&original}, parent, true, &position, &rotation, &configure).front();
}

// The originals share one map and one build, so a reference from one original to another ends up
// pointing at the other's copy. Names get no "(Clone)" suffix here.
std::vector<SceneObject*> World::CloneAll(const std::vector<const SceneObject*>& originals, SceneObject* parent) {
  return CloneImpl(originals, parent, false, nullptr, nullptr);
}

// The mark goes on the root because DestroySceneObjects looks at roots alone and takes or leaves
// whole trees.
void World::KeepAcrossLoads(SceneObject* o) {
  if (o) o->root()->keepAcrossLoads_ = true;
}

// --- lifecycle ---

void World::OnAttached(Behaviour* b) {
  // A behaviour added during a build or to an inactive object is not lost: Activate wakes it once
  // the build ends or the object is switched on.
  if (options_.dormant || building_ > 0) return;
  if (!b->object_->activeInHierarchy_) return;
  // Set before the call, so that an Awake which switches its own object off and on does not run a
  // second time.
  b->awoken_ = true;
  Guarded(b, "Awake", [&] { b->Awake(); });
  if (b->enabled_ && !b->destroyed_ && b->object_->activeInHierarchy_) EnableBehaviour(b);
}

void World::EnableBehaviour(Behaviour* b) {
  // enabledCalled_ pairs the callbacks: OnEnable does not run again until DisableBehaviour has
  // cleared the flag.
  if (options_.dormant || building_ > 0 || b->destroyed_ || b->enabledCalled_) return;
  if (!b->object_->activeInHierarchy_ || !b->enabled_) return;
  if (!b->awoken_) {
    b->awoken_ = true;
    Guarded(b, "Awake", [&] { b->Awake(); });
    // Awake may have disabled the behaviour, switched its object off, or already enabled it
    // through a nested call; going on in that last case would register it twice.
    if (!b->enabled_ || !b->object_->activeInHierarchy_ || b->enabledCalled_) return;
  }
  // The flag and the registration come before OnEnable, so an OnEnable that disables its own
  // behaviour finds everything in place to undo.
  b->enabledCalled_ = true;
  AddToUpdates(b);
  // A behaviour switched off and on before its Start is queued twice; RunStarts skips the second
  // entry because started_ is set by then.
  if (!b->started_) pendingStart_.push_back(b->handle());
  Guarded(b, "OnEnable", [&] { b->OnEnable(); });
}

void World::DisableBehaviour(Behaviour* b) {
  if (!b->enabledCalled_) return;
  b->enabledCalled_ = false;
  RemoveFromUpdates(b);
  Guarded(b, "OnDisable", [&] { b->OnDisable(); });
}

namespace {
// The children of an object as handles, taken before callbacks that may change the list run. Objects
// switched on and off all the time (pooled shots and effects) have few children, held without the heap.
class ChildRefs {
 public:
  explicit ChildRefs(const std::vector<SceneObject*>& children) : n_(children.size()) {
    if (n_ > kInline) heap_.reserve(n_);
    for (size_t i = 0; i < n_; ++i) {
      if (n_ > kInline) heap_.push_back(children[i]->handle());
      else inline_[i] = children[i]->handle();
    }
  }
  const ObjectRef* begin() const { return n_ > kInline ? heap_.data() : inline_; }
  const ObjectRef* end() const { return begin() + n_; }

 private:
  // Eight children still fit inline; with nine, all of them go to the heap, so begin and end cover
  // one unbroken array either way.
  static constexpr size_t kInline = 8;
  size_t n_;
  ObjectRef inline_[kInline];
  std::vector<ObjectRef> heap_;
};
}  // namespace

// Wakes an object's own behaviours first, then its children in order. Awake also runs for disabled
// behaviours of an active object, whereas OnEnable needs enabled_. After each callback the handle
// is tested before the object is touched, as the callback may have freed it or switched it off;
// the walk then ends. The index loop also reaches behaviours added on the way.
void World::Activate(SceneObject* o) {
  if (options_.dormant || building_ > 0 || !o->activeInHierarchy_ || o->destroyed_) return;
  ObjectRef self = o->handle();
  for (size_t i = 0; i < o->behaviours_.size(); ++i) {
    Behaviour* b = o->behaviours_[i].get();
    if (b->destroyed_) continue;
    if (!b->awoken_) {
      b->awoken_ = true;
      Guarded(b, "Awake", [&] { b->Awake(); });
      if (!self || !o->activeInHierarchy_) return;
    }
    if (b->enabled_) EnableBehaviour(b);
    if (!self || !o->activeInHierarchy_) return;
  }
  // A callback in one child may free, move or switch off a sibling, so each child must still
  // exist, still belong here and still be active when its turn comes.
  ChildRefs kids(o->children_);
  for (const ObjectRef& k : kids)
    if (SceneObject* c = k.get(); c && c->parent_ == o && c->activeInHierarchy_) Activate(c);
}

void World::Deactivate(SceneObject* o) {
  ObjectRef self = o->handle();
  for (size_t i = 0; i < o->behaviours_.size(); ++i) {
    Behaviour* b = o->behaviours_[i].get();
    DisableBehaviour(b);
    if (!self) return;
    // DisableBehaviour does not stop sequences itself. They are stopped here for each behaviour of
    // the object, including those that were already disabled.
    sequences_.StopOwner(b);
  }
  ChildRefs kids(o->children_);
  for (const ObjectRef& k : kids)
    if (SceneObject* c = k.get(); c && c->parent_ == o) Deactivate(c);
}

// Each behaviour remembers its place in updates_ and in each hook list, so removal needs no
// search. An index of -1 means it is not listed.
void World::AddToUpdates(Behaviour* b) {
  if (b->updateIndex_ >= 0) return;
  b->updateIndex_ = static_cast<int32_t>(updates_.size());
  updates_.push_back(b);
  // One bit per hook: a mask of 5 (binary 101) leaves the behaviour out of hook lists 0 and 2 and
  // puts it in the others.
  auto known = missingHooksByKind_.find(std::type_index(typeid(*b)));
  const uint8_t missing = known == missingHooksByKind_.end() ? 0 : known->second;
  for (int h = 0; h < kHooks; ++h) {
    if (missing & (1u << h)) continue;
    b->hookIndex_[h] = static_cast<int32_t>(hooks_[h].size());
    hooks_[h].push_back(b);
  }
}

// The lack is recorded for the exact type, so instances registered later skip the list. Of those
// already listed, just this one is taken out, by blanking its slot so that the other stored
// indices stay right.
void World::LacksHook(Behaviour& b, Hook h) {
  missingHooksByKind_[std::type_index(typeid(b))] |= uint8_t(1u << h);
  if (b.hookIndex_[h] < 0) return;
  hooks_[h][b.hookIndex_[h]] = nullptr;
  b.hookIndex_[h] = -1;
  ++hookHoles_[h];
}

// With 80 slots, 10 holes are enough (80 >= 80) and 9 are not (72). The first test keeps a list
// without holes, or an empty one, from being compacted for nothing.
bool World::ManyHoles(size_t holes, size_t size) { return holes > 0 && holes * 8 >= size; }

// Moves live entries down over the holes in their old order and rewrites their stored indices: [a,
// null, b] becomes [a, b] and b's index drops from 2 to 1. It must not run during a pass, whose
// running index would then skip entries.
void World::CompactHook(Hook h) {
  std::vector<Behaviour*>& list = hooks_[h];
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    if (!list[r]) continue;
    list[r]->hookIndex_[h] = static_cast<int32_t>(w);
    list[w++] = list[r];
  }
  list.resize(w);
  hookHoles_[h] = 0;
}

template <class F>
void World::RunHook(Hook h, const char* what, F&& call) {
  // Counts nested passes. While it is above zero lists may grow but never shrink, so an index
  // below n stays in range; closing the holes is left to the outermost pass.
  ++iterating_;
  std::vector<Behaviour*>& list = hooks_[h];
  const size_t n = list.size();  // behaviours enabled during the pass start before their first call next frame
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (b && b->started_ && !b->object_->pendingDestroy_) Guarded(b, what, [&] { call(b); });
  }
  --iterating_;
  if (iterating_ == 0) {
    for (int k = 0; k < kHooks; ++k)
      if (ManyHoles(hookHoles_[k], hooks_[k].size())) CompactHook(Hook(k));
    if (ManyHoles(updatesHoles_, updates_.size())) CompactUpdates();
  }
}

void World::RemoveFromUpdates(Behaviour* b) {
  // Destruction calls this again after DisableBehaviour has done so; the second call must not
  // count the same holes twice.
  if (b->updateIndex_ < 0) return;
  updates_[b->updateIndex_] = nullptr;
  b->updateIndex_ = -1;
  for (int h = 0; h < kHooks; ++h) {
    if (b->hookIndex_[h] < 0) continue;
    hooks_[h][b->hookIndex_[h]] = nullptr;
    b->hookIndex_[h] = -1;
    ++hookHoles_[h];
    if (iterating_ == 0 && hookHoles_[h] * 2 > hooks_[h].size()) CompactHook(Hook(h));
  }
  // The hole is skipped by the passes and closed after one once an eighth of the list is holes: closing
  // each here would walk the whole list once per removal (a street of civilians streamed out at once would
  // cost its square), and closing after every pass would walk it each frame a bullet is shelved. Between
  // passes the list is closed up once half of it is holes, so it never outgrows what is registered.
  ++updatesHoles_;
  if (iterating_ == 0 && updatesHoles_ * 2 > updates_.size()) CompactUpdates();
}

void World::CompactUpdates() {
  if (updatesHoles_ == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < updates_.size(); ++r) {
    if (!updates_[r]) continue;
    updates_[r]->updateIndex_ = static_cast<int32_t>(w);
    updates_[w++] = updates_[r];
  }
  updates_.resize(w);
  updatesHoles_ = 0;
}

// Walks all registered behaviours whatever hooks they have. With startedOnly false it also reaches
// those still waiting for Start; objects marked for destruction are skipped in both cases.
template <class F>
void World::ForEachUpdating(F&& f, bool startedOnly) {
  ++iterating_;
  size_t n = updates_.size();  // behaviours enabled during the pass start before their first update next frame
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = updates_[i];
    if (b && (b->started_ || !startedOnly) && !b->object_->pendingDestroy_) f(b);
  }
  --iterating_;
  if (iterating_ == 0 && ManyHoles(updatesHoles_, updates_.size())) CompactUpdates();
}

void World::RunStarts() {
  // The list may grow while it runs: a behaviour enabled by another's Start is started in the same
  // call. One disabled before its turn is dropped, and EnableBehaviour queues it again later.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i].get();
    if (!b || b->started_ || !b->enabledCalled_ || b->object_->pendingDestroy_) continue;
    b->started_ = true;
    Guarded(b, "Start", [&] { b->Start(); });
  }
  pendingStart_.clear();
}

// --- destruction ---

void World::Destroy(SceneObject* o, float delay) {
  if (!o || o->destroyed_) return;
  // A dormant world's Tick returns at once and would not empty the queues, so destruction happens
  // on the spot.
  if (options_.dormant) {
    DestroyNow(o);
    return;
  }
  if (delay > 0) {
    // The due time is in game time: at time 10 a delay of 2 gives 12, reached later in real time
    // if the time scale is below 1.
    timedDestroy_.push_back({o->handle(), time_.time + delay});
    return;
  }
  if (o->pendingDestroy_) return;
  pendingDestroy_.push_back(o->handle());
  // The whole subtree is marked now, so its hooks and starts stop for the rest of the frame.
  // OnDisable and OnDestroy wait for RunDestructions.
  std::vector<SceneObject*> stack{o};
  while (!stack.empty()) {
    SceneObject* s = stack.back();
    stack.pop_back();
    s->pendingDestroy_ = true;
    stack.insert(stack.end(), s->children_.begin(), s->children_.end());
  }
}

void World::Destroy(Behaviour* b) {
  if (!b || b->destroyed_) return;
  if (options_.dormant) {
    DestroyBehaviourNow(b);
    return;
  }
  // Unlike an object, the behaviour gets no mark here and keeps updating until the end of the
  // frame. Queuing it twice does no harm, as the second handle no longer finds it.
  pendingBehaviourDestroy_.push_back(b->handle());
}

void World::DestroyImmediate(SceneObject* o) {
  if (o && !o->destroyed_) DestroyNow(o);
}

void World::DestroyBehaviourNow(Behaviour* b) {
  if (b->destroyed_) return;
  SceneObject* o = b->object_;
  // OnDisable comes before the destroyed mark and OnDestroy after it. OnDestroy is kept for
  // behaviours that had their Awake, so the two stay paired.
  DisableBehaviour(b);
  b->destroyed_ = true;
  sequences_.StopOwner(b);
  sequences_.CancelOwner(b);
  if (b->awoken_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
  RemoveFromUpdates(b);
  // The kinds are read while the behaviour still exists; the erase below frees it.
  KindsChanged(KindsOf(*b));
  auto& list = o->behaviours_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == b; });
  if (it != list.end()) list.erase(it);
  TouchHierarchy();
  o->QueueForColliders();  // whether its colliders' trigger reports have a taker may have changed
}

// Works in stages over the whole subtree: collect and mark, run each OnDisable, run each
// OnDestroy, tell the systems, then free. So a callback can still reach any object of the subtree,
// since none is freed before the last callback has returned. The marks set at the start make a
// nested call on the same objects return at once.
void World::DestroyNow(SceneObject* o) {
  if (o->destroyed_) return;
  // Collect the subtree first: callbacks below may re-parent or destroy other objects.
  std::vector<SceneObject*> tree;
  std::vector<SceneObject*> stack{o};
  while (!stack.empty()) {
    SceneObject* s = stack.back();
    stack.pop_back();
    if (s->destroyed_) continue;
    s->destroyed_ = true;
    s->pendingDestroy_ = true;
    tree.push_back(s);
    // Children are pushed in reverse so that they come off the stack in order; the list then runs
    // parent first, in tree order.
    for (auto it = s->children_.rbegin(); it != s->children_.rend(); ++it) stack.push_back(*it);
  }
  for (SceneObject* s : tree) {
    bool wasActive = s->activeInHierarchy_;
    s->activeInHierarchy_ = false;
    if (!wasActive) continue;
    for (size_t i = 0; i < s->behaviours_.size(); ++i) DisableBehaviour(s->behaviours_[i].get());
  }
  for (SceneObject* s : tree) {
    for (size_t i = 0; i < s->behaviours_.size(); ++i) {
      Behaviour* b = s->behaviours_[i].get();
      if (b->destroyed_) continue;
      b->destroyed_ = true;
      sequences_.StopOwner(b);
      sequences_.CancelOwner(b);
      if (b->awoken_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
      RemoveFromUpdates(b);
    }
  }
  // Tags, kinds and systems are dealt with while each object still has its behaviours and its
  // parent.
  uint64_t kinds = 0;
  for (SceneObject* s : tree) {
    TagLeft(*s);
    for (const auto& b : s->behaviours_) kinds |= KindsOf(*b);
    for (WorldSystem* sys : orderedSystems_) sys->OnObjectDestroyed(*s);
  }
  KindsChanged(kinds);
  // Detach the subtree's root, then free bottom-up.
  auto& from = o->parent_ ? o->parent_->children_ : roots_;
  from.erase(std::remove(from.begin(), from.end(), o), from.end());
  o->parent_ = nullptr;
  // Backwards through a parent-first list, each child collected below a parent is freed before
  // that parent.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    SceneObject* s = *it;
    // A child re-parented out of the subtree during callbacks was destroyed too (it was collected);
    // take it out of whatever list holds it now.
    if (s != o) {
      auto& list = s->parent_ ? s->parent_->children_ : roots_;
      list.erase(std::remove(list.begin(), list.end(), s), list.end());
    }
    s->children_.clear();
    s->behaviours_.clear();
    --objectCount_;
    delete s;
  }
  TouchHierarchy();
}

void World::RunDestructions() {
  // Objects that have come due join pendingDestroy_ and are freed in this same call. Entries whose
  // target is already gone are dropped.
  if (!timedDestroy_.empty()) {
    std::vector<ObjectRef> due;
    auto it = std::remove_if(timedDestroy_.begin(), timedDestroy_.end(), [&](const TimedDestroy& t) {
      if (!t.target) return true;
      if (time_.time + kTimeEpsilon < t.due) return false;
      due.push_back(t.target);
      return true;
    });
    timedDestroy_.erase(it, timedDestroy_.end());
    for (ObjectRef& r : due) Destroy(r.get());
  }
  // Both queues are walked by index because OnDestroy may add to them. A behaviour queued while
  // the objects below are being destroyed waits for the next frame, as its queue has been emptied
  // by then.
  for (size_t i = 0; i < pendingBehaviourDestroy_.size(); ++i)
    if (Behaviour* b = pendingBehaviourDestroy_[i].get()) DestroyBehaviourNow(b);
  pendingBehaviourDestroy_.clear();
  for (size_t i = 0; i < pendingDestroy_.size(); ++i)
    if (SceneObject* o = pendingDestroy_[i].get()) DestroyNow(o);
  pendingDestroy_.clear();
}

void World::DestroySceneObjects() {
  ++tearingDown_;
  // Objects made by callbacks of the leaving scene belong to it as well: a few passes take them too.
  for (int pass = 0; pass < 4; ++pass) {
    // Handles are needed here because destroying one root may free another through its callbacks.
    std::vector<ObjectRef> doomed;
    for (SceneObject* r : roots_)
      if (!r->keepAcrossLoads_) doomed.push_back(r->handle());
    if (doomed.empty()) break;
    for (ObjectRef& r : doomed)
      if (SceneObject* o = r.get()) DestroyNow(o);
  }
  --tearingDown_;
}

// --- finding ---

SceneObject* World::FindByName(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  // "A/B/C" looks for an active root "A" and asks it for "B/C". If that root has no active match,
  // the search goes on to the next root called "A".
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (SceneObject* r : roots_) {
      if (!r->activeInHierarchy_ || r->name_ != rootName) continue;
      SceneObject* o = r->Find(nameOrPath.substr(slash + 1));
      if (o && o->activeInHierarchy_) return o;
    }
    return nullptr;
  }
  // A depth-first walk in tree order, so the topmost match wins. An inactive object hides
  // everything below it.
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    SceneObject* s = stack.back();
    stack.pop_back();
    if (!s->activeInHierarchy_ || s->destroyed_) continue;
    if (s->name_ == nameOrPath) return s;
    for (auto it = s->children_.rbegin(); it != s->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

World::TagList& World::TagEntry(std::string_view tag) const {
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) it = tagIndex_.emplace(std::string(tag), TagList{}).first;
  return it->second;
}

namespace {
// Past these a tag's list is rebuilt by one walk: placing costs a search of the list each, taking out a
// scan of it.
constexpr size_t kPlaceAtMost = 32;
constexpr size_t kTakeOutWithin = 512;
}  // namespace

// Notes that an object has a new tag or a new place. Its position in the list is worked out at the
// next lookup, so a run of moves between lookups costs little. With 32 already waiting, the next
// one marks the list stale, and a full walk will find the object anyway.
void World::TagJoined(SceneObject& o) {
  if (o.tag_ == "Untagged") return;
  TagList& list = TagEntry(o.tag_);
  ++list.version;
  if (list.stale) return;
  if (list.placing.size() >= kPlaceAtMost) {
    list.stale = true;
    return;
  }
  list.placing.push_back(&o);
}

void World::TagLeft(SceneObject& o) {
  if (o.tag_ == "Untagged") return;
  TagList& list = TagEntry(o.tag_);
  ++list.version;
  if (list.stale) return;
  if (list.members.size() > kTakeOutWithin) {
    list.stale = true;
    return;
  }
  std::erase(list.placing, &o);
  std::erase(list.members, &o);
}

void World::PlaceJoined(TagList& list) const {
  // Sorting by address serves just to bring duplicates together: an object moved twice since the
  // last lookup is waiting twice.
  std::sort(list.placing.begin(), list.placing.end());
  list.placing.erase(std::unique(list.placing.begin(), list.placing.end()), list.placing.end());
  for (SceneObject* o : list.placing) std::erase(list.members, o);  // a moved one is looked up again
  // Every waiting object has left members by now, so what remains is in tree order and can be
  // searched by halves.
  for (SceneObject* o : list.placing) {
    auto at = std::upper_bound(list.members.begin(), list.members.end(), o,
                               [this](const SceneObject* a, const SceneObject* b) { return HierarchyBefore(a, b); });
    list.members.insert(at, o);
  }
  list.placing.clear();
}

// Orders objects as a parent-first walk of the tree would meet them. The deeper one climbs to the
// other's depth, both climb until they share a parent, and that parent's child list decides. With
// a at depth 3 and b at depth 1, a climbs twice; if it arrives at b, then b holds a and comes
// first.
bool World::HierarchyBefore(const SceneObject* a, const SceneObject* b) const {
  if (a == b) return false;
  auto depth = [](const SceneObject* o) {
    int d = 0;
    for (; o->parent_; o = o->parent_) ++d;
    return d;
  };
  int da = depth(a), db = depth(b);
  for (; da > db; --da) {
    a = a->parent_;
    if (a == b) return false;  // b holds a
  }
  for (; db > da; --db) {
    b = b->parent_;
    if (b == a) return true;  // a holds b
  }
  while (a->parent_ != b->parent_) {
    a = a->parent_;
    b = b->parent_;
  }
  for (const SceneObject* s : a->parent_ ? a->parent_->children_ : roots_) {
    if (s == a) return true;
    if (s == b) return false;
  }
  return false;
}

void World::SubtreeMoved(SceneObject& root) {
  uint64_t kinds = 0;
  // Every shot taken from the pool's shelves and given back is re-parented through here: the walk keeps
  // its room from call to call (nothing in it comes back here).
  static thread_local std::vector<SceneObject*> stack;
  stack.clear();
  stack.push_back(&root);
  while (!stack.empty()) {
    SceneObject* s = stack.back();
    stack.pop_back();
    // The tag is the same, but the place in tree order may not be, so the object is placed afresh
    // in its tag's list.
    TagJoined(*s);
    if (!kindsByBit_.empty())
      for (const auto& b : s->behaviours_) kinds |= KindsOf(*b);
    for (SceneObject* c : s->children_) stack.push_back(c);
  }
  KindsChanged(kinds);
}

// The mask has a bit for each indexed kind the behaviour can be cast to, kept per exact type.
// known is how many kinds have been tried: with known at 3 and five kinds indexed, just bits 3 and
// 4 are tested.
uint64_t World::KindsOf(Behaviour& b) const {
  if (kindsByBit_.empty()) return 0;
  KindMask& m = kindMasks_[&typeid(b)];
  for (; m.known < kindsByBit_.size(); ++m.known)
    if (kindsByBit_[m.known]->cast(&b)) m.mask |= uint64_t{1} << m.known;
  return m.mask;
}

void World::KindsChanged(uint64_t mask) {
  // Each round takes the lowest set bit and then clears it: a mask of 10 (binary 1010) marks list
  // 1, then list 3.
  for (; mask != 0; mask &= mask - 1) {
    KindList& list = *kindsByBit_[static_cast<size_t>(std::countr_zero(mask))];
    list.stale = true;
    ++list.version;
  }
}

// One walk refills every tag's list, so a single stale list refreshes the others too. The
// parent-first order of the walk is what PlaceJoined relies on for its search.
void World::RebuildTags() const {
  for (auto& [name, list] : tagIndex_) {
    list.members.clear();
    list.placing.clear();
    list.stale = false;
  }
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    SceneObject* s = stack.back();
    stack.pop_back();
    if (s->destroyed_) continue;
    if (s->tag_ != "Untagged") TagEntry(s->tag_).members.push_back(s);
    for (auto it = s->children_.rbegin(); it != s->children_.rend(); ++it) stack.push_back(*it);
  }
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  if (tag == "Untagged") {
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
      SceneObject* s = stack.back();
      stack.pop_back();
      if (!s->activeInHierarchy_ || s->destroyed_) continue;
      if (s->tag_ == tag) out.push_back(s);
      for (auto it = s->children_.rbegin(); it != s->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
  }
  TagList& list = TagEntry(tag);
  if (list.stale) RebuildTags();
  else if (!list.placing.empty()) PlaceJoined(list);
  // Members include inactive objects, because switching an object on or off does not touch the
  // list; activity is checked on each lookup.
  for (SceneObject* s : list.members)
    if (s->activeInHierarchy_ && !s->destroyed_) out.push_back(s);
  return out;
}

// Returns the ready list for a kind, or null when building one is not yet worth the walk, in which
// case the caller has to search by itself. Entries can be inactive or destroyed, so they need the
// Findable test.
const std::vector<World::KindEntry>* World::KindIndex(std::type_index kind, void* (*cast)(Behaviour*)) const {
  auto [at, added] = kindIndex_.try_emplace(kind);
  KindList& list = at->second;
  if (added) {
    list.cast = cast;
    // A mask has 64 bits, so the first 64 kinds asked for get one and go stale only when
    // behaviours of their kind are affected. Later kinds go stale with every change of the
    // hierarchy version.
    if (kindsByBit_.size() < 64) {
      list.bit = static_cast<int>(kindsByBit_.size());
      kindsByBit_.push_back(&list);
    }
  }
  const bool current = list.bit >= 0 ? !list.stale : list.builtAt == hierarchyVersion_;
  if (current) {
    list.policy.Served();
    return &list.entries;
  }
  if (!list.policy.ShouldBuild(list.bit >= 0 ? list.version : hierarchyVersion_)) return nullptr;
  list.policy.Built();
  list.entries.clear();
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    SceneObject* s = stack.back();
    stack.pop_back();
    for (auto& b : s->behaviours_) {
      // Whether the cast works is remembered per type, but the resulting pointer belongs to one
      // object and is taken for each.
      auto known = list.castable.try_emplace(&typeid(*b), false);
      if (known.second) known.first->second = cast(b.get()) != nullptr;
      if (known.first->second) list.entries.push_back({b.get(), cast(b.get())});
    }
    for (auto it = s->children_.rbegin(); it != s->children_.rend(); ++it) stack.push_back(*it);
  }
  list.stale = false;
  list.builtAt = hierarchyVersion_;
  return &list.entries;
}

// Decides when enough lookups have come in to pay for a walk. If a built list served fewer than 4
// lookups before the version changed, twice as many are needed next time, up to 64; otherwise half
// as many, down to 2. With needed at 4 and one lookup served, needed becomes 8: the next seven
// calls return false and the eighth true.
bool World::IndexPolicy::ShouldBuild(uint64_t v) {
  if (v != version) {
    if (built) needed = served < 4 ? std::min(needed * 2, 64) : std::max(needed / 2, 2);
    version = v;
    asks = served = 0;
    built = false;
  }
  return ++asks >= needed;
}

bool World::Findable(const KindEntry& e, bool includeInactive) {
  return !e.behaviour->destroyed_ && (includeInactive || e.behaviour->object_->activeInHierarchy_);
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// --- messages ---

namespace {
// A receiver listed under the name but taking an argument the send does not carry is a message lost to that
// kind; it is an error, written once per kind and name so a busy frame does not flood the log.
void ReportShapeOnce(const Behaviour& b, const NamedOperation& op, std::string_view name) {
  if (!b.world().FirstReport(b.TypeName(), op.name)) return;
  log::Error("SendMessage {} carries no amount, but {} on \"{}\" takes one: it was not delivered to {}", name,
             b.TypeName(), b.object().name(), b.TypeName());
}

// Runs the operations of that name on each behaviour, enabled or not, of an active target. With a
// value, the form taking an argument is preferred and the plain one is the fallback. An operation
// that needs an argument the send lacks is reported and does not count as received.
bool Deliver(SceneObject& target, std::string_view name, const int* value) {
  if (!target.activeInHierarchy()) return false;
  bool received = false;
  for (const Handle<Behaviour>& h : BehaviourRefs(target)) {
    Behaviour* b = h.get();
    if (!b) continue;
    for (const NamedOperation& op : b->Operations().ops) {
      if (name != op.name) continue;
      if (op.intArg && value) {
        received = true;
        Guarded(b, op.name, [&] { op.intArg(b, *value); });
      } else if (op.noArg) {
        received = true;
        Guarded(b, op.name, [&] { op.noArg(b); });
      } else {
        ReportShapeOnce(*b, op, name);
      }
      // The operation may have destroyed its own behaviour, and the list being walked came from
      // it.
      if (!h) break;
    }
  }
  return received;
}
}  // namespace

bool World::FirstReport(const char* kind, const char* what) {
  for (const auto& [k, w] : reported_)
    if (std::string_view(k) == kind && std::string_view(w) == what) return false;
  reported_.emplace_back(kind, what);
  return true;
}

namespace {
// Every operation name some registered kind lists, gathered once: a name outside it is most likely a typo.
bool AnyKindListsOperation(std::string_view name) {
  // Filled on first use by creating one instance of each kind, so kinds registered after that are
  // not in it.
  static const std::set<std::string, std::less<>> names = [] {
    std::set<std::string, std::less<>> all;
    for (const std::string& kind : BehaviourRegistry::Names())
      if (std::unique_ptr<Behaviour> b = BehaviourRegistry::Create(kind))
        for (const NamedOperation& op : b->Operations().ops) all.emplace(op.name);
    return all;
  }();
  return names.count(name) != 0;
}
}  // namespace

void World::ReportUnreceived(SceneObject& target, std::string_view name) {
  log::Warning("SendMessage {} has no receiver on \"{}\"", name, target.name());
  if (AnyKindListsOperation(name)) return;
  // Once per name and world: the names are the senders' own literals or declared messages, so they stay.
  std::string key(name);
  for (const std::string& n : unknownMessages_)
    if (n == key) return;
  unknownMessages_.push_back(key);
  log::Error("SendMessage {}: no behaviour kind has an operation of that name (misspelt?)", name);
}

bool World::SendMessage(SceneObject& target, std::string_view name) {
  bool got = Deliver(target, name, nullptr);
  if (!got) ReportUnreceived(target, name);
  return got;
}

bool World::SendMessage(SceneObject& target, std::string_view name, int value) {
  bool got = Deliver(target, name, &value);
  if (!got) ReportUnreceived(target, name);
  return got;
}

// --- frames ---

void World::SortSystems() {
  orderedSystems_.clear();
  for (auto& s : systems_) orderedSystems_.push_back(s.get());
  // Systems with equal Order keep the order in which they were added.
  std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                   [](WorldSystem* a, WorldSystem* b) { return a->Order() < b->Order(); });
}

void World::Tick(float realDt) {
  if (options_.dormant) return;
  // Systems added during a frame join at the next one, so the loops below walk a list that is not
  // re-sorted under them.
  if (systemsChanged_) SortSystems();
  systemsChanged_ = false;
  ++inFrame_;
  if (!(realDt >= 0)) realDt = 0;  // also rejects NaN
  time_.realtimeSinceStartup += realDt;
  // realtimeSinceStartup takes the whole step but the game's clocks take the capped one, which
  // also limits how many fixed steps follow a long stall.
  float dt = std::min(realDt, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->BeginFrame();
  RunStarts();

  fixedAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  const double frameTime = time_.time;
  // With a step of 0.02, 0.005 left over and a frame of 0.04, two steps run and 0.005 remains,
  // giving an interpolation of 0.25. The small margin lets a step run when rounding leaves the sum
  // a hair short; the remainder can then fall below zero and is reset after the loop.
  while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.time = time_.fixedTime;  // a fixed update reads the time of its own step
    RunHook(kFixedHook, "FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->FixedStep(time_.fixedDeltaTime);
    sequences_.Run(WaitKind::FixedStep, time_);
    time_.inFixedStep = false;
    // The frame's own clock returns before the starts run, so a Start called from here reads frame
    // time and not step time.
    time_.deltaTime = frameDelta;
    time_.time = frameTime;
    RunStarts();
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  time_.fixedInterpolation =
      static_cast<float>(std::clamp(fixedAccumulator_ / static_cast<double>(time_.fixedDeltaTime), 0.0, 1.0));

  RunStarts();
  // No starts run after this point, so a behaviour enabled during Update gets neither Start nor
  // LateUpdate until the next frame.
  RunHook(kUpdateHook, "Update", [](Behaviour* b) { b->Update(); });
  sequences_.Run(WaitKind::NextFrame, time_);
  sequences_.RunScheduled(time_);
  for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->AfterUpdate();
  RunHook(kLateHook, "LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
  for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->AfterLateUpdate();
  sequences_.Run(WaitKind::EndOfFrame, time_);
  for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->EndFrame();
  // Destruction comes last, so an object passed to Destroy during the frame still exists for the
  // systems' EndFrame; DestroyImmediate does not wait.
  RunDestructions();
  --inFrame_;
}

void World::TakeMovedObjects(std::vector<ObjectRef>& out) {
  // The swap hands over the queue and keeps the caller's old buffer for refilling. The flags are
  // cleared along with it, so that flag and queue stay in step.
  out.clear();
  out.swap(movedObjects_);
  for (const ObjectRef& h : out)
    if (SceneObject* o = h.get()) o->poseQueued_ = false;
}

void World::TakeCollidersMoved(std::vector<ObjectRef>& out) {
  out.clear();
  out.swap(collidersMoved_);
  for (const ObjectRef& h : out)
    if (SceneObject* o = h.get()) o->colliderQueued_ = false;
}

void World::RunGuiPass() {
  RunHook(kGuiHook, "OnGUI", [](Behaviour* b) { b->OnGUI(); });
}

// Application events reach every enabled behaviour of an active object, started or not: a manager made in the
// frame the player leaves must still save.
void World::SetApplicationPaused(bool paused) {
  ForEachUpdating([paused](Behaviour* b) { Guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); }); },
                  false);
}

void World::Quit() {
  // The callbacks run before the flag is raised. A second call sends them again, as nothing here
  // checks the flag.
  ForEachUpdating([](Behaviour* b) { Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); }); }, false);
  quitRequested_ = true;
}

}  // namespace hc
