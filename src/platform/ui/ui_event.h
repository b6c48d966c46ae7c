#pragma once
// UI events: a control's list of handlers (a button's onClick, a slider's onValueChanged...).
//
// Handlers are either authored calls, written in content as
//   "onClick": [ {"target": "../Panel", "operation": "OnClose"}, {"target": "/HUD", "operation": "Open", "argument": 3} ]
// which send a named operation (see HC_OPERATIONS) with an optional int to the target object's behaviours,
// or listeners added from code. On Invoke the authored calls run first, then the listeners in the order
// they were added. A listener may add or remove listeners while the event runs; the change counts from
// the next Invoke.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

struct PersistentCall {
  ObjectRef target;
  std::string operation;
  bool hasArgument = false;
  int argument = 0;
  HC_STRUCT(PersistentCall, target, operation, hasArgument, argument)

  void Run() const {
    SceneObject* o = target.get();
    if (!o) {
      log::Warning("UI handler {}: its target object is gone", operation);
      return;
    }
    if (hasArgument) o->world().SendMessage(*o, operation, argument);
    else o->world().SendMessage(*o, operation);
  }
};

struct ListenerId {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const ListenerId&) const = default;
};

// Content form of one call; writing "argument" implies hasArgument.
inline void ReadContent(const Json& j, PersistentCall& out, ReadContext& ctx) {
  ReadFieldsStrict(j, out, ctx);
  if (j.is_object() && j.contains("argument")) out.hasArgument = true;
}
inline Json WriteContent(const PersistentCall& c) {
  Json j = Json::object();
  j["target"] = WriteValue(c.target);
  j["operation"] = c.operation;
  if (c.hasArgument) j["argument"] = c.argument;
  return j;
}

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  std::vector<PersistentCall> calls;  // authored
  HC_STRUCT(UIEvent, calls)

  ListenerId AddListener(Listener f) {
    ListenerId id{++nextId_};
    listeners_.push_back({id, std::move(f)});
    return id;
  }
  bool RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->id == id) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  // Removes the listeners added from code; authored calls stay.
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    std::vector<PersistentCall> authored = calls;
    for (const PersistentCall& c : authored) c.Run();
    auto snapshot = listeners_;
    for (const auto& l : snapshot)
      if (l.fn) l.fn(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  uint64_t nextId_ = 0;
};

// Content form: the array of authored calls.
template <class... Args>
void ReadContent(const Json& j, UIEvent<Args...>& out, ReadContext& ctx) {
  ReadValue(j, out.calls, ctx);
}
template <class... Args>
Json WriteContent(const UIEvent<Args...>& e) {
  return WriteValue(e.calls);
}

}  // namespace hc
