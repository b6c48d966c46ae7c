#pragma once
// Typed callbacks of the event center: EventCallback<> (no argument) up to EventCallback<T1, ..., T5>.
// A callback remembers who it calls: built again from the same object and member function (or the same
// free function, or the same owner and lambda expression) it compares equal, so a listener can remove
// its registration with a freshly built callback.
#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/math.h"

namespace hc {

struct CallbackIdentity {
  const void* target = nullptr;
  std::array<unsigned char, 16> method{};  // bytes of the member-function or function pointer
  const std::type_info* kind = nullptr;    // type of that pointer, or of the lambda
  bool operator==(const CallbackIdentity& o) const {
    return target == o.target && method == o.method && (kind == o.kind || (kind && o.kind && *kind == *o.kind));
  }
};

// A type's name as its source spells it ("hc::SceneObject*"), not the compiler's mangled form.
inline std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Names of payload types as the event center's messages show them.
template <class T>
struct CallbackTypeLabel {
  static std::string Get() { return ReadableTypeName(typeid(T)); }
};
#define HC_CALLBACK_LABEL(Type, Label) \
  template <>                          \
  struct CallbackTypeLabel<Type> {     \
    static std::string Get() { return Label; } \
  };
HC_CALLBACK_LABEL(int, "int")
HC_CALLBACK_LABEL(float, "float")
HC_CALLBACK_LABEL(double, "double")
HC_CALLBACK_LABEL(bool, "bool")
HC_CALLBACK_LABEL(std::string, "string")
HC_CALLBACK_LABEL(Vec2, "Vec2")
HC_CALLBACK_LABEL(Vec3, "Vec3")
#undef HC_CALLBACK_LABEL

template <class... Args>
class EventCallback {
  static_assert(sizeof...(Args) <= 5, "callbacks carry at most five arguments");

 public:
  EventCallback() = default;

  template <class T>
  EventCallback(T* target, void (T::*method)(Args...)) : fn_([target, method](Args... a) { (target->*method)(a...); }) {
    Remember(target, method);
  }
  template <class T>
  EventCallback(const T* target, void (T::*method)(Args...) const)
      : fn_([target, method](Args... a) { (target->*method)(a...); }) {
    Remember(target, method);
  }
  EventCallback(void (*function)(Args...)) : fn_(function) { Remember(nullptr, function); }

  // A lambda (or other callable) belonging to `owner`; the same owner and the same lambda expression
  // give equal callbacks.
  template <class F>
  static EventCallback Bind(const void* owner, F callable) {
    EventCallback c;
    c.fn_ = std::move(callable);
    c.id_.target = owner;
    c.id_.kind = &typeid(F);
    return c;
  }

  void operator()(Args... args) const {
    if (fn_) fn_(args...);
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool operator==(const EventCallback& o) const { return id_ == o.id_; }
  const CallbackIdentity& identity() const { return id_; }

  // The shape as messages show it: "CallBack", "CallBack<string>", "CallBack<int, float>".
  static std::string ShapeName() {
    std::string s = "CallBack";
    if constexpr (sizeof...(Args) > 0) {
      s += "<";
      bool first = true;
      ((s += (first ? "" : ", ") + CallbackTypeLabel<Args>::Get(), first = false), ...);
      s += ">";
    }
    return s;
  }

 private:
  template <class P>
  void Remember(const void* target, P pointer) {
    static_assert(sizeof(P) <= sizeof(CallbackIdentity::method), "unexpected member-function pointer size");
    id_.target = target;
    std::memcpy(id_.method.data(), &pointer, sizeof(P));
    id_.kind = &typeid(P);
  }

  std::function<void(Args...)> fn_;
  CallbackIdentity id_;
};

}  // namespace hc
