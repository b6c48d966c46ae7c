#pragma once
// Behaviours: the game's logic attached to scene objects, called by the world in the usual engine order
// (Awake when created or first activated, OnEnable, Start before the first Update, Update, FixedUpdate,
// LateUpdate, OnDisable, OnDestroy, plus application pause and quit).
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

namespace hc {

class SceneObject;
class World;
class Collider;
struct Collision;

// One entry of a behaviour's table of named operations: messages and scheduled calls reach these.
struct NamedOperation {
  const char* name;
  void (*noArg)(Behaviour*);       // null if the operation takes an int
  void (*intArg)(Behaviour*, int);  // null if the operation takes nothing
};

struct OperationTable {
  std::vector<NamedOperation> ops;
  const NamedOperation* Find(std::string_view name, bool wantInt) const;
  bool Has(std::string_view name) const;
};

struct ScheduledCallId {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Behaviour {
 public:
  Behaviour();
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  SceneObject& object() const { return *object_; }
  World& world() const;
  uint32_t slotIndex() const { return slot_; }
  template <class T = Behaviour>
  Handle<T> handle() const { return Handle<T>(slot_, SlotTable::Generation(slot_)); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy: the state in which it gets updates.
  bool isActiveAndEnabled() const;

  // Lifecycle, overridden as needed.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The plain versions of the per-frame hooks tell the world this kind has none, so it stops calling them.
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnGUI();

  // Contact reports from the physics layer; `other` is the other side's collider.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionStay(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}
  // Whether this kind handles any trigger report: the physics spends nothing on trigger pairs that no
  // behaviour of either side takes. Derived from the kind's overrides by HC_FIELDS.
  virtual bool TakesTriggerReports() const { return true; }
  // Visibility reports from the rendering layer for renderers on this object.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  // Timed sequences owned by this behaviour; they end when its object is deactivated or destroyed.
  SequenceHandle StartSequence(Sequence seq);
  void StopSequence(SequenceHandle h);
  void StopAllSequences();
  bool IsRunning(SequenceHandle h) const;

  // Scheduled calls: run once after `delay` seconds of game time, or repeatedly every `rate` seconds.
  // They keep running while the object is inactive and end when the behaviour is destroyed.
  ScheduledCallId Invoke(std::function<void()> fn, float delay);
  ScheduledCallId InvokeRepeating(std::function<void()> fn, float delay, float rate);
  // By the name of one of this behaviour's named operations; false (and a log line) if it has none.
  bool Invoke(std::string_view operation, float delay);
  bool InvokeRepeating(std::string_view operation, float delay, float rate);
  void CancelInvoke(ScheduledCallId id);
  void CancelInvoke();  // all of this behaviour's scheduled calls
  bool IsInvoking() const;

  // The field list (see HC_FIELDS); the base has no fields.
  virtual const char* TypeName() const { return "Behaviour"; }
  virtual void ReadFields(const Json& fields, ReadContext& ctx);
  virtual Json WriteFields() const { return Json::object(); }
  virtual void CopyFieldsFrom(const Behaviour& src, const CloneMap& map) {}
  virtual std::unique_ptr<Behaviour> NewSameKind() const = 0;
  // Named operations (see HC_OPERATIONS).
  virtual const OperationTable& Operations() const;

  template <class V>
  void ReflectFields(V&) {}
  template <class V>
  void ReflectPairs(const Behaviour&, V&) {}

 private:
  friend class SceneObject;
  friend class World;
  friend class SequenceRunner;
  SceneObject* object_ = nullptr;
  uint32_t slot_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
  int32_t updateIndex_ = -1;   // position in the world's update list, -1 if not in it
  // Position in each per-frame pass's list (fixed update, update, late update, GUI), -1 if not in it.
  int32_t hookIndex_[4] = {-1, -1, -1, -1};
  // Sequences it started that have not finished: stopping a behaviour that owns none (a pooled shot
  // going back to its shelf) skips the walk of every sequence of the world.
  uint32_t liveSequences_ = 0;
};

// Operation-table entries built from member functions of either shape.
template <class T, auto Member>
NamedOperation MakeOperation(const char* name) {
  NamedOperation op{name, nullptr, nullptr};
  if constexpr (std::is_invocable_v<decltype(Member), T&, int>) {
    op.intArg = [](Behaviour* b, int v) { (void)(static_cast<T*>(b)->*Member)(v); };
  } else {
    static_assert(std::is_invocable_v<decltype(Member), T&>, "a named operation takes nothing or one int");
    op.noArg = [](Behaviour* b) { (void)(static_cast<T*>(b)->*Member)(); };
  }
  return op;
}

// True unless T inherits all three trigger reports untouched from Behaviour. An override that cannot be
// seen from here (private in a base) counts as taking them.
template <class T>
constexpr bool DeclaresTriggerReports() {
  using Report = void (Behaviour::*)(Collider&);
  if constexpr (requires { &T::OnTriggerEnter; &T::OnTriggerStay; &T::OnTriggerExit; }) {
    return !std::is_same_v<decltype(&T::OnTriggerEnter), Report> ||
           !std::is_same_v<decltype(&T::OnTriggerStay), Report> || !std::is_same_v<decltype(&T::OnTriggerExit), Report>;
  } else {
    return true;
  }
}

// The key a kind is known by in content: its HC_CONTENT_KEY, else its class name.
template <class T>
constexpr const char* ContentKeyOf() {
  // A derived kind does not inherit its base's key.
  if constexpr (requires { typename T::ContentKeyOwner; }) {
    if constexpr (std::is_same_v<typename T::ContentKeyOwner, T>) return T::kContentKey;
    else return T::kTypeName;
  } else {
    return T::kTypeName;
  }
}

OperationTable MergeOperations(const OperationTable& base, std::initializer_list<NamedOperation> own);

}  // namespace hc

#define HC_PP_OP_PLAIN(name) ::hc::MakeOperation<ThisType, &ThisType::name>(#name),
#define HC_PP_OP_KEYED(name, key) ::hc::MakeOperation<ThisType, &ThisType::name>(key),
#define HC_PP_OP(item) HC_PP_KEYED(item, HC_PP_OP_PLAIN, HC_PP_OP_KEYED)

// The name content and scenes know a behaviour kind by, when it is not the class name. Write it in the class
// beside its field list: HC_CONTENT_KEY("SliodeEnemyCtrl").
#define HC_CONTENT_KEY(key)                          \
  static constexpr const char* kContentKey = key;    \
  using ContentKeyOwner = ThisType;

// Declares the named operations of a behaviour (message receivers and scheduled-call targets). A class
// with HC_FIELDS may list its operations; those of its base class are included. An operation content and
// animation events name otherwise is listed as (Member, "ContentName").
#define HC_OPERATIONS(...)                                                                       \
  const ::hc::OperationTable& Operations() const override {                                      \
    static const ::hc::OperationTable table =                                                    \
        ::hc::MergeOperations(SuperType::Operations(), {HC_FOR_EACH(HC_PP_OP, __VA_ARGS__)});    \
    return table;                                                                                \
  }

// The field list of a behaviour deriving directly from another behaviour class `Base`. It declares public
// members and leaves the class in a public section, whatever section it was written in: members after
// it are public unless a `private:` or `protected:` follows. Write it at the top of the class's public part.
#define HC_FIELDS_BASE(Type, Base, ...)                                                   \
 public:                                                                                  \
  using ThisType = Type;                                                                  \
  using SuperType = Base;                                                                 \
  static constexpr const char* kTypeName = #Type;                                         \
  const char* TypeName() const override { return ::hc::ContentKeyOf<Type>(); }           \
  template <class V>                                                                      \
  void ReflectFields(V& v) {                                                              \
    Base::ReflectFields(v);                                                               \
    HC_FOR_EACH(HC_PP_FIELD_VISIT, __VA_ARGS__)                                           \
  }                                                                                       \
  template <class V>                                                                      \
  void ReflectPairs(const Type& other, V& v) {                                            \
    Base::ReflectPairs(other, v);                                                         \
    HC_FOR_EACH(HC_PP_FIELD_PAIR, __VA_ARGS__)                                            \
  }                                                                                       \
  void ReadFields(const ::hc::Json& fields, ::hc::ReadContext& ctx) override {            \
    ::hc::ReadFieldsStrict(fields, *this, ctx);                                           \
  }                                                                                       \
  ::hc::Json WriteFields() const override {                                               \
    ::hc::Json out = ::hc::Json::object();                                                \
    ::hc::FieldWriter w{out};                                                             \
    const_cast<Type*>(this)->ReflectFields(w);                                            \
    return out;                                                                           \
  }                                                                                       \
  void CopyFieldsFrom(const ::hc::Behaviour& src, const ::hc::CloneMap& map) override {   \
    ::hc::FieldCopier c{map};                                                             \
    ReflectPairs(static_cast<const Type&>(src), c);                                       \
  }                                                                                       \
  bool TakesTriggerReports() const override { return ::hc::DeclaresTriggerReports<Type>(); } \
  std::unique_ptr<::hc::Behaviour> NewSameKind() const override {                         \
    if constexpr (std::is_abstract_v<Type>) return nullptr;                               \
    else return std::make_unique<Type>();                                                 \
  }                                                                                       \
                                                                                          \
 public:

#define HC_FIELDS(Type, ...) HC_FIELDS_BASE(Type, ::hc::Behaviour __VA_OPT__(, ) __VA_ARGS__)
