#pragma once
// The process-wide event bus keyed by GameEvent. Every callback registered for a code has the same
// shape; misuse is reported to the caller as an EventCenterError carrying a fixed message. Broadcasts are
// synchronous: the listeners run, in the order they registered, inside the broadcasting call.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/callback.h"
#include "core/game_event.h"

namespace hc {

class EventCenterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EventCenter {
 public:
  template <class... A>
  static void AddListener(GameEvent code, EventCallback<A...> callBack) {
    Entry& e = OnListenerAdding(code, Shape::Of<A...>());
    if (!e.list) e.list = std::make_unique<List<A...>>();
    static_cast<List<A...>&>(*e.list).items.push_back(std::move(callBack));
    e.shape = Shape::Of<A...>();
  }

  template <class... A>
  static void RemoveListener(GameEvent code, EventCallback<A...> callBack) {
    Entry& e = OnListenerRemoving(code, Shape::Of<A...>());
    auto& items = static_cast<List<A...>&>(*e.list).items;
    for (size_t i = items.size(); i-- > 0;) {
      if (items[i] == callBack) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    if (items.empty()) OnListenerRemoved(code);
  }

  // Arguments are passed as the listeners' payload types; a text literal counts as a string.
  template <class... A>
  static void Broadcast(GameEvent code, A&&... args) {
    BroadcastAs<Payload<A>...>(code, std::forward<A>(args)...);
  }

  template <class... A, class... Given>
  static void BroadcastAs(GameEvent code, Given&&... args) {
    Entry* e = Find(code);
    if (!e) return;  // nobody listens: normal
    if (!e->list || e->shape.index != std::type_index(typeid(EventCallback<A...>))) FailBroadcast(code);
    // A copy, so listeners may add or remove registrations while they are being called.
    std::vector<EventCallback<A...>> items = static_cast<List<A...>&>(*e->list).items;
    for (const auto& cb : items) cb(static_cast<A>(args)...);
  }

  // Registrations of a code (0 when it has no entry).
  static size_t ListenerCount(GameEvent code);
  static bool HasEntry(GameEvent code);
  // Forgets every registration (a fresh run of the game logic, as in tests).
  static void Clear();

 private:
  struct Shape {
    std::type_index index = std::type_index(typeid(void));
    std::string name;
    template <class... A>
    static Shape Of() { return {std::type_index(typeid(EventCallback<A...>)), EventCallback<A...>::ShapeName()}; }
  };
  struct ListBase {
    virtual ~ListBase() = default;
    virtual size_t size() const = 0;
  };
  template <class... A>
  struct List : ListBase {
    std::vector<EventCallback<A...>> items;
    size_t size() const override { return items.size(); }
  };
  struct Entry {
    Shape shape;
    std::unique_ptr<ListBase> list;  // null: the code holds no callback
  };
  template <class T>
  using Payload = std::conditional_t<std::is_convertible_v<T, const char*>, std::string, std::decay_t<T>>;

  static std::map<GameEvent, Entry>& m_EventTable();
  static Entry* Find(GameEvent code);
  static Entry& OnListenerAdding(GameEvent code, const Shape& shape);
  static Entry& OnListenerRemoving(GameEvent code, const Shape& shape);
  static void OnListenerRemoved(GameEvent code);
  [[noreturn]] static void FailBroadcast(GameEvent code);
};

}  // namespace hc
