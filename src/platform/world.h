#pragma once
// The world: every scene object, stepped by the caller one frame at a time.
//
// Tick(dt) runs, in order: input (systems' BeginFrame), pending Starts, fixed steps (FixedUpdate, then the
// systems' fixed steps: navigation agents, physics) from an accumulator, Update, sequences and scheduled
// calls, systems' AfterUpdate (tweens, animation), LateUpdate, systems' AfterLateUpdate, end-of-frame
// sequences, then destruction.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/message.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/sequence_runner.h"
#include "platform/time.h"
#include "platform/world_system.h"

namespace hc {

struct WorldOptions {
  uint64_t seed = 1;
  // A dormant world holds objects without running their behaviours: templates and staged scenes.
  bool dormant = false;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The live world the game runs in (the most recently created live world).
  static World* Current();
  bool dormant() const { return options_.dormant; }
  // Unique for the life of the process: a world built where a destroyed one stood gets a new id, so what
  // belongs to a world (its managers) is matched by id, never by address.
  uint64_t id() const { return id_; }
  // True while the world takes down its scene objects (a scene change) or itself: callbacks running then
  // (OnDisable, OnDestroy) must not bring new managers into being.
  bool tearingDown() const { return tearingDown_ > 0; }

  // Objects.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Deep copy of a subtree (possibly from another world, such as the templates). The root's name gets
  // "(Clone)"; handles inside the copied subtree are remapped to the copy, others are kept.
  SceneObject* Clone(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject* Clone(const SceneObject& original, const Vec3& position, const Quat& rotation,
                     SceneObject* parent = nullptr);
  // The same, with `configure` run on the finished copy before any of its behaviours wakes: set a spawned
  // enemy's fields, or switch it off to activate it later. Awake and OnEnable then see what it set.
  //
  //   SceneObject* s = world.Clone(*tpl, [&](SceneObject& c) { c.GetBehaviour<SoldierCtrl>()->route = r; });
  //   SceneObject* idle = world.Clone(*tpl, [](SceneObject& c) { c.SetActive(false); });  // wakes on SetActive
  using CloneSetup = std::function<void(SceneObject&)>;
  SceneObject* Clone(const SceneObject& original, const CloneSetup& configure, SceneObject* parent = nullptr);
  SceneObject* Clone(const SceneObject& original, const Vec3& position, const Quat& rotation,
                     const CloneSetup& configure, SceneObject* parent = nullptr);
  // Copies several roots at once under their own names (references between them are remapped too).
  std::vector<SceneObject*> CloneAll(const std::vector<const SceneObject*>& originals, SceneObject* parent = nullptr);
  // Removal at the end of this frame, or after `delay` seconds of game time; the earliest request wins.
  void Destroy(SceneObject* o, float delay = 0);
  void Destroy(Behaviour* b);
  // Removal now. Not from inside one of the object's own callbacks.
  void DestroyImmediate(SceneObject* o);
  // The object (a root; a child's root is used) survives scene loads.
  void KeepAcrossLoads(SceneObject* o);
  // Destroys every root not kept across loads, at once (scene change).
  void DestroySceneObjects();

  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Moves on with every change to which objects exist, where they hang, their tags or their behaviours.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Moves on whenever the objects with this tag, or their order, may have changed (not their activity).
  uint64_t tagVersion(std::string_view tag) const { return TagEntry(tag).version; }
  // First active object by name, or by a path "Root/Child" from a root.
  SceneObject* FindByName(std::string_view nameOrPath) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // In hierarchy order, depth first; inactive objects only when asked.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if (const auto* index = KindIndex(typeid(T), &CastTo<T>)) {
      for (const KindEntry& e : *index)
        if (Findable(e, includeInactive)) return static_cast<T*>(e.cast);
      return nullptr;
    }
    for (SceneObject* r : roots_)
      if (T* t = r->GetBehaviourInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    if (const auto* index = KindIndex(typeid(T), &CastTo<T>)) {
      for (const KindEntry& e : *index)
        if (Findable(e, includeInactive)) out.push_back(static_cast<T*>(e.cast));
      return out;
    }
    for (SceneObject* r : roots_) r->CollectInChildren<T>(out, includeInactive);
    return out;
  }

  // Named messages to all behaviours of an object. With an amount: receivers taking an int get it and
  // receivers taking nothing are called too. Without: only receivers taking nothing. Returns whether
  // anyone received it; a message nobody receives is logged (a warning) and ignored, and a name that no
  // registered kind lists at all is an error (once per name and world): it is most likely misspelt.
  // A receiver listed under the name that takes an int, sent no amount, is an error (once per kind).
  bool SendMessage(SceneObject& target, std::string_view name);
  bool SendMessage(SceneObject& target, std::string_view name, int value);
  // The same through a declared message (platform/message.h): the name cannot be misspelt and the amount
  // must match what the message carries.
  bool SendMessage(SceneObject& target, Message<> m) { return SendMessage(target, std::string_view(m.name)); }
  bool SendMessage(SceneObject& target, Message<int> m, int value) {
    return SendMessage(target, std::string_view(m.name), value);
  }

  // Frames.
  void Tick(float realDeltaSeconds);
  const Time& time() const { return time_; }
  void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
  void SetFixedDeltaTime(float dt) { time_.fixedDeltaTime = dt > 0 ? dt : time_.fixedDeltaTime; }
  // Runs only the immediate-mode GUI pass (the client calls it while drawing).
  void RunGuiPass();

  // Application events.
  void SetApplicationPaused(bool paused);
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // Services, created on first use with a World& constructor argument. One made during a frame is usable at
  // once and joins the frame's phases from the next frame, so the running phase never sees the list move.
  template <class T>
  T& Service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return *static_cast<T*>(it->second);
    auto owned = std::make_unique<T>(*this);
    T* raw = owned.get();
    services_[std::type_index(typeid(T))] = raw;
    systems_.push_back(std::move(owned));
    if (inFrame_ > 0) systemsChanged_ = true;
    else SortSystems();
    return *raw;
  }
  template <class T>
  T* FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // The gameplay stream: every draw that can change what happens in the game.
  Random& random() { return random_; }
  // A stream of its own for what only changes the look (shakes, sparkles), so adding or removing such an
  // effect leaves the game's own draws, and so the game, as they were.
  Random& cosmeticRandom() { return cosmeticRandom_; }
  DeviceClock& clock() { return clock_; }
  SequenceRunner& sequences() { return sequences_; }
  const std::string& activeSceneName() const { return activeScene_; }
  void SetActiveSceneName(std::string n) { activeScene_ = std::move(n); }
  size_t objectCount() const { return objectCount_; }
  // The objects with pose watchers (SceneObject::AddPoseWatcher) that moved since the last call, each once,
  // in the order they first moved; `out` is replaced. The render system is the one taker.
  void TakeMovedObjects(std::vector<ObjectRef>& out);
  bool hasMovedObjects() const { return !movedObjects_.empty(); }
  // The same for collider watchers (SceneObject::AddColliderWatcher), whose layer changes count too. The
  // physics is the one taker.
  void TakeCollidersMoved(std::vector<ObjectRef>& out);
  // For faults worth one log line per world: true the first time a kind and a (static) text come together.
  bool FirstReport(const char* kind, const char* what);

 private:
  friend class SceneObject;
  friend class Behaviour;
  SceneObject* NewObject(std::string name, SceneObject* parent);
  SceneObject* CopyTree(const SceneObject& src, SceneObject* parent, CloneMap& map,
                        std::vector<std::pair<Behaviour*, const Behaviour*>>& pairs);
  std::vector<SceneObject*> CloneImpl(const std::vector<const SceneObject*>& originals, SceneObject* parent,
                                      bool markAsClone, const Vec3* position, const Quat* rotation,
                                      const CloneSetup* configure = nullptr);
  void OnAttached(Behaviour* b);
  void TouchHierarchy() { ++hierarchyVersion_; }
  void Activate(SceneObject* o);    // run Awake/OnEnable for a subtree that is active in the hierarchy
  void Deactivate(SceneObject* o);  // run OnDisable and stop sequences for a subtree going inactive
  void EnableBehaviour(Behaviour* b);
  void DisableBehaviour(Behaviour* b);
  void AddToUpdates(Behaviour* b);
  void RemoveFromUpdates(Behaviour* b);
  void RunStarts();
  void CompactUpdates();
  void DestroyNow(SceneObject* o);
  void DestroyBehaviourNow(Behaviour* b);
  void FreeTree(SceneObject* o);
  void RunDestructions();
  void SortSystems();
  void ReportUnreceived(SceneObject& target, std::string_view name);
  template <class F>
  void ForEachUpdating(F&& f, bool startedOnly = true);
  enum Hook { kFixedHook, kUpdateHook, kLateHook, kGuiHook, kHooks };
  template <class F>
  void RunHook(Hook h, const char* what, F&& call);
  void LacksHook(Behaviour& b, Hook h);
  void CompactHook(Hook h);
  static bool ManyHoles(size_t holes, size_t size);

  WorldOptions options_;
  uint64_t id_;
  int tearingDown_ = 0;
  Time time_;
  double fixedAccumulator_ = 0;
  Random random_;
  Random cosmeticRandom_;
  DeviceClock clock_;
  SequenceRunner sequences_;
  std::string activeScene_;
  bool quitRequested_ = false;

  std::vector<SceneObject*> roots_;
  // Moves on with every change to which objects exist, where they hang, their tags or their behaviours, so
  // answers built from the hierarchy can be kept until it changes. Activity is not part of it.
  uint64_t hierarchyVersion_ = 1;
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  // A kind's index costs a walk of everything, inactive branches included, so it is built only where it will
  // be asked again before the hierarchy changes: a siege, where something is made or shelved every frame, is
  // walked as before (and stopping at the first find stays cheap).
  // When building an index pays: once a hierarchy has been asked about `needed` times. An index thrown
  // away having served few answers raises the bar, one that served many lowers it.
  struct IndexPolicy {
    uint64_t version = 0;
    int asks = 0, needed = 2, served = 0;
    bool built = false;
    bool ShouldBuild(uint64_t v);  // asked while the index is out of date
    void Built() { built = true; }
    void Served() { ++served; }
  };
  // The tagged objects ("Untagged" aside) in hierarchy order, by tag. The game asks for its enemies and
  // main camera many times a frame while bullets, effects and soldiers come and go, so a list is kept up
  // to date piece by piece: an object leaving it is taken out at once, one joining it or moved in the
  // hierarchy is placed at the next ask. Too many at once (a scene loading) and the list is rebuilt by a
  // walk instead. Inactive branches are listed too (activity is checked at the asking).
  struct TagList {
    std::vector<SceneObject*> members;  // in hierarchy order, but for `placing`; never read while stale
    std::vector<SceneObject*> placing;  // joined or moved since the last ask
    bool stale = true;                  // rebuilt by a walk at the next ask
    uint64_t version = 1;               // moves on with every change to the list
  };
  mutable std::unordered_map<std::string, TagList, TagHash, std::equal_to<>> tagIndex_;
  TagList& TagEntry(std::string_view tag) const;
  void TagJoined(SceneObject& o);  // it carries its tag now, or moved in the hierarchy
  void TagLeft(SceneObject& o);    // it is about to lose its tag or be freed
  void PlaceJoined(TagList& list) const;
  void RebuildTags() const;
  // Whether a comes before b in a walk of the hierarchy (roots in order, each object before its children).
  bool HierarchyBefore(const SceneObject* a, const SceneObject* b) const;
  // The behaviours of each kind asked for, with the pointer as that kind. Like a tag's list, a kind's list
  // goes stale only when a behaviour of that kind is added or removed, or its object is moved in the
  // hierarchy or freed; each behaviour's own kind records which listed kinds it counts as (one bit each).
  // Kinds past the 64th listed go stale with any change of the hierarchy.
  struct KindEntry {
    Behaviour* behaviour;
    void* cast;
  };
  struct KindList {
    void* (*cast)(Behaviour*) = nullptr;
    int bit = -1;
    bool stale = true;
    uint64_t version = 1;  // moves on with every change that makes it stale
    uint64_t builtAt = 0;  // the hierarchy version built at, for kinds without a bit
    IndexPolicy policy;
    std::vector<KindEntry> entries;
    // By the behaviours' own kinds (their type records, which are unique: hashing the names costs more).
    std::unordered_map<const std::type_info*, bool> castable;
  };
  mutable std::unordered_map<std::type_index, KindList> kindIndex_;
  mutable std::vector<KindList*> kindsByBit_;
  // Which listed kinds a behaviour's own kind counts as, decided for the first `known` of kindsByBit_.
  struct KindMask {
    uint64_t mask = 0;
    size_t known = 0;
  };
  mutable std::unordered_map<const std::type_info*, KindMask> kindMasks_;
  uint64_t KindsOf(Behaviour& b) const;
  void KindsChanged(uint64_t mask);
  // The tags and kinds of everything in the subtree go stale: it was moved or re-ordered.
  void SubtreeMoved(SceneObject& root);
  template <class T>
  static void* CastTo(Behaviour* b) {
    return dynamic_cast<T*>(b);
  }
  // Null while building the index does not pay (see IndexPolicy): the caller walks.
  const std::vector<KindEntry>* KindIndex(std::type_index kind, void* (*cast)(Behaviour*)) const;
  static bool Findable(const KindEntry& e, bool includeInactive);
  size_t objectCount_ = 0;
  std::vector<Behaviour*> updates_;  // enabled behaviours on active objects, creation order; null = removed
  size_t updatesHoles_ = 0;
  // The behaviours each per-frame pass calls, in the update list's order: only those whose kind has the
  // hook (most behaviours, renderers and colliders among them, have none), so a city of parked shapes costs
  // the passes nothing. A kind is known to lack a hook the first time its plain version runs.
  std::vector<Behaviour*> hooks_[kHooks];
  size_t hookHoles_[kHooks] = {};
  std::unordered_map<std::type_index, uint8_t> missingHooksByKind_;
  int iterating_ = 0;
  int building_ = 0;  // while a clone is assembled, its behaviours wait for the finished tree
  int inFrame_ = 0;   // inside Tick: new services wait for the next frame
  bool systemsChanged_ = false;
  std::vector<Handle<Behaviour>> pendingStart_;
  std::vector<ObjectRef> pendingDestroy_;
  std::vector<ObjectRef> movedObjects_;
  std::vector<ObjectRef> collidersMoved_;
  std::vector<Handle<Behaviour>> pendingBehaviourDestroy_;
  struct TimedDestroy {
    ObjectRef target;
    double due;
  };
  std::vector<TimedDestroy> timedDestroy_;

  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::vector<WorldSystem*> orderedSystems_;
  std::unordered_map<std::type_index, void*> services_;
  std::vector<std::pair<const char*, const char*>> reported_;
  std::vector<std::string> unknownMessages_;
};

}  // namespace hc
