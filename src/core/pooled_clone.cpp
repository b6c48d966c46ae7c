/*
 * Turns the end of a short-lived object into a timed return or switch-off. RetireObject finds the
 * clone responsible, which records a due time; CheckDue acts on it in both update passes.
 * RestoreFromTemplate works from the stored pairs of template and clone parts.
 */
#include "core/pooled_clone.h"

#include <algorithm>

#include "core/scene_object_pool.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(PooledClone);

// A negative due time means no request is pending. With a return due at 12, a request for 15 is
// ignored and one for 11 replaces it.
void PooledClone::ReturnAfter(float delay) {
  const double at = world().time().time + (delay > 0 ? delay : 0);
  if (dueAt_ < 0 || at < dueAt_) dueAt_ = at;
}

void PooledClone::RetirePart(SceneObject& part, float delay) {
  const double at = world().time().time + (delay > 0 ? delay : 0);
  for (auto& [ref, due] : partsDue_)
    if (ref == part.handle()) {
      due = std::min(due, at);
      return;
    }
  partsDue_.emplace_back(part.handle(), at);
}

void PooledClone::CheckDue() {
  if (!partsDue_.empty()) {
    const double now = world().time().time + kTimeEpsilon;
    // By index: switching a part off runs its callbacks, which may retire more.
    for (size_t i = 0; i < partsDue_.size();) {
      if (partsDue_[i].second > now) {
        ++i;
        continue;
      }
      ObjectRef part = partsDue_[i].first;
      // Erased before the switch-off, since callbacks may grow the list and move its entries. The
      // index stays put because the next entry slides into this place.
      partsDue_.erase(partsDue_.begin() + static_cast<std::ptrdiff_t>(i));
      if (SceneObject* o = part.get()) o->SetActive(false);
    }
  }
  if (dueAt_ < 0 || world().time().time + kTimeEpsilon < dueAt_) return;
  // Cleared before the hand-over, so a later check does not act on the same request again.
  dueAt_ = -1;
  SceneObjectPool* pool = SceneObjectPool::Registered();
  if (pool && source_) pool->GiveBackClone(object());
  else world().Destroy(&object());
}

// Pairs with either side gone are skipped. Active flags are written only where they differ, so
// unchanged parts are not switched again.
void PooledClone::RestoreFromTemplate() {
  for (size_t i = 0; i < objects_.size(); ++i) {
    const SceneObject* t = objects_[i].first.get();
    SceneObject* c = objects_[i].second.get();
    if (!t || !c) continue;
    if (c->layer() != t->layer()) c->SetLayer(t->layer());
    if (i == 0) {
      c->SetLocalScale(t->localScale());
      continue;  // the root's place, parent and active flag are the pool's business
    }
    c->SetLocalPosition(t->localPosition());
    c->SetLocalRotation(t->localRotation());
    c->SetLocalScale(t->localScale());
    if (c->activeSelf() != t->activeSelf()) c->SetActive(t->activeSelf());
  }
  for (auto& [t, c] : behaviours_) {
    const Behaviour* tb = t.get();
    Behaviour* cb = c.get();
    if (!tb || !cb || cb == this) continue;
    cb->CopyFieldsFrom(*tb, map_);
    if (auto* collider = dynamic_cast<Collider*>(cb)) collider->Edited();
    // Comes after the field copy, so whatever the switch sets off finds the template's values.
    if (cb->enabled() != tb->enabled()) cb->SetEnabled(tb->enabled());
  }
}

// The object itself is tried first, then its nearest pooled ancestor; an unpooled copy on the way
// is passed over.
void RetireObject(SceneObject& o, float delay) {
  if (PooledClone* p = o.GetBehaviour<PooledClone>(); p && p->pooled()) {
    p->ReturnAfter(delay);
    return;
  }
  for (SceneObject* up = o.parent(); up; up = up->parent())
    if (PooledClone* p = up->GetBehaviour<PooledClone>(); p && p->pooled()) {
      p->RetirePart(o, delay);
      return;
    }
  o.world().Destroy(&o, delay);
}

}  // namespace hc
