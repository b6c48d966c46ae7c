/*
 * Holds handles to the registered animators and advances the active ones once per frame.
 * Unregister blanks an entry in place, and the next AfterUpdate drops empty handles before
 * stepping.
 */
#include "platform/anim/animator_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/world.h"

namespace hc {

// Registering twice keeps one entry, so an animator is not advanced twice a frame.
void AnimatorSystem::Register(Animator* a) {
  Handle<Animator> h(a);
  if (std::find(animators_.begin(), animators_.end(), h) == animators_.end()) animators_.push_back(h);
}

void AnimatorSystem::Unregister(Animator* a) {
  Handle<Animator> h(a);
  for (auto& x : animators_)
    if (x == h) x = Handle<Animator>();
}

size_t AnimatorSystem::count() const {
  return std::count_if(animators_.begin(), animators_.end(), [](const Handle<Animator>& h) { return h.get(); });
}

void AnimatorSystem::AfterUpdate() {
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Handle<Animator>& h) { return !h.get(); }),
                   animators_.end());
  const Time& t = world_.time();
  // A snapshot: events may create or destroy animators while this runs.
  std::vector<Handle<Animator>> now = animators_;
  for (auto& h : now) {
    Animator* a = h.get();
    // Tested at each turn, since an earlier animator's events may have destroyed or disabled this
    // one.
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  }
}

}  // namespace hc
