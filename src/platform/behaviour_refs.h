// Handles to an object's behaviours, taken before their callbacks run (a receiver may add or destroy
// behaviours). The few most objects carry are held without the heap: a pooled shot is reported to on
// every flight.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

namespace hc {

class BehaviourRefs {
 public:
  explicit BehaviourRefs(const SceneObject& o) : n_(o.behaviours().size()) {
    Handle<Behaviour>* out = inline_;
    if (n_ > kInline) {
      heap_.resize(n_);
      out = heap_.data();
    }
    for (size_t i = 0; i < n_; ++i) out[i] = o.behaviours()[i]->handle();
  }
  BehaviourRefs(const BehaviourRefs&) = delete;
  BehaviourRefs& operator=(const BehaviourRefs&) = delete;
  const Handle<Behaviour>* begin() const { return n_ > kInline ? heap_.data() : inline_; }
  const Handle<Behaviour>* end() const { return begin() + n_; }

 private:
  static constexpr size_t kInline = 16;
  size_t n_;
  Handle<Behaviour> inline_[kInline];
  std::vector<Handle<Behaviour>> heap_;
};

}  // namespace hc
