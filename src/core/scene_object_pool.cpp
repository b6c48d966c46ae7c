#include "core/scene_object_pool.h"

#include <algorithm>

#include "core/manager_vars.h"
#include "core/pooled_clone.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SceneObjectPool);

SceneObject* SceneObjectPool::GetObjectInPool(PoolGameType name) {
  // Indexing creates the kind's entry, and that entry is what lets AddPoolObject keep objects
  // given back later. The reference also sees the clones added below, because they go into the
  // same list.
  std::vector<ObjectRef>& list = _gamePools[name];
  // Pooled objects destroyed by someone else are simply forgotten.
  std::erase_if(list, [](const ObjectRef& r) { return !r; });
  if (list.empty()) {
    AddPoolObject(name);
    if (list.empty()) return nullptr;  // nothing to clone: the request yields no object
  }
  SceneObject* o = list.front().get();
  list.erase(list.begin());
  return o;
}

void SceneObjectPool::AddPoolObject(PoolGameType name, SceneObject* go) {
  if (!go) return;
  auto it = _gamePools.find(name);
  if (it != _gamePools.end()) it->second.push_back(go->handle());
  go->SetActive(false);
}

void SceneObjectPool::AddPoolObject(PoolGameType name) {
  std::vector<ObjectRef>& list = _gamePools[name];
  for (int i = 0; i < kBatch; ++i) {
    SceneObject* tpl = GetObjectInManager(name);
    if (!tpl) {
      log::Warning("对象[" + NameOf(name) + "]为空");
      continue;
    }
    SceneObject* clone = world().Clone(*tpl, &object());
    list.push_back(clone->handle());
    clone->SetActive(false);
  }
}

SceneObject* SceneObjectPool::GetObjectInManager(PoolGameType name) {
  // The first entry of the kind decides, even if its template is empty; later entries of that kind
  // are not consulted.
  for (const auto& e : ManagerVars::GetManagerVars().poolObjectRes)
    if (e.poolGameType == name) return e.goPool.get();
  return nullptr;
}

size_t SceneObjectPool::PooledCount(PoolGameType name) const {
  auto it = _gamePools.find(name);
  if (it == _gamePools.end()) return 0;
  size_t n = 0;
  for (const auto& r : it->second) n += r ? 1 : 0;
  return n;
}

}  // namespace hc

namespace hc {

SceneObjectPool::Shelf& SceneObjectPool::ShelfOf(const SceneObject& tpl) {
  Shelf& s = shelves_[tpl.slotIndex()];
  if (!(s.tpl == tpl.handle())) {
    // A new template in a slot that another one held: the old one's clones have nothing to go back to.
    for (const ObjectRef& r : s.made)
      if (SceneObject* o = r.get()) world().Destroy(o);
    s.idle.clear();
    s.next = 0;
    s.made.clear();
    s.tpl = tpl.handle();
  }
  return s;
}

const SceneObjectPool::Shelf* SceneObjectPool::FindShelf(const SceneObject& tpl) const {
  auto it = shelves_.find(tpl.slotIndex());
  return it != shelves_.end() && it->second.tpl == tpl.handle() ? &it->second : nullptr;
}

SceneObject* SceneObjectPool::MakeClone(const SceneObject& tpl) {
  SceneObject* clone = world().Clone(tpl, [](SceneObject& c) { c.SetActive(false); }, &object());
  auto* marker = clone->AddBehaviour<PooledClone>();
  marker->source_ = tpl.handle();
  // Template parts and clone parts side by side: the copy keeps the order of children and behaviours.
  std::vector<std::pair<const SceneObject*, SceneObject*>> walk{{&tpl, clone}};
  // The list grows while it is walked, so it is indexed and each pair is copied out. The root
  // comes first, which RestoreFromTemplate relies on when it treats entry 0 differently.
  for (size_t i = 0; i < walk.size(); ++i) {
    auto [t, c] = walk[i];
    marker->objects_.emplace_back(t->handle(), c->handle());
    // Objects and behaviours share one slot map, used when fields are copied back so that
    // references to template parts become references to the clone's own.
    marker->map_.slots[t->slotIndex()] = c->slotIndex();
    const auto tb = t->GetBehaviours<Behaviour>();
    const auto cb = c->GetBehaviours<Behaviour>();
    for (size_t k = 0; k < tb.size() && k < cb.size(); ++k) {
      marker->behaviours_.emplace_back(Handle<Behaviour>(tb[k]), Handle<Behaviour>(cb[k]));
      marker->map_.slots[tb[k]->slotIndex()] = cb[k]->slotIndex();
    }
    for (size_t k = 0; k < t->childCount() && k < c->childCount(); ++k) walk.emplace_back(t->GetChild(k), c->GetChild(k));
  }
  return clone;
}

SceneObject* SceneObjectPool::TakeClone(const SceneObject& tpl, const Vec3& position, const Quat& rotation,
                                        SceneObject* parent) {
  Shelf& s = ShelfOf(tpl);
  SceneObject* clone = nullptr;
  while (!clone && s.next < s.idle.size()) clone = s.idle[s.next++].get();  // the front; returns go at the end
  // The taken part is dropped once it is most of the list, so the list keeps its room.
  if (s.next == s.idle.size()) {
    s.idle.clear();
    s.next = 0;
  } else if (s.next >= 16 && s.next * 2 >= s.idle.size()) {
    s.idle.erase(s.idle.begin(), s.idle.begin() + static_cast<std::ptrdiff_t>(s.next));
    s.next = 0;
  }
  if (clone) {
    if (PooledClone* marker = clone->GetBehaviour<PooledClone>()) {
      marker->shelved_ = false;
      marker->RestoreFromTemplate();
    }
  } else {
    std::erase_if(s.made, [](const ObjectRef& r) { return !r; });
    clone = MakeClone(tpl);
    s.made.push_back(clone->handle());
  }
  clone->SetParent(parent, true);
  clone->SetPositionAndRotation(position, rotation);
  clone->SetActive(true);
  // A body switched back on may still carry the motion it had when it was shelved (the shots carry theirs
  // on the root).
  if (Rigidbody* body = clone->GetBehaviour<Rigidbody>()) {
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
  }
  return clone;
}

void SceneObjectPool::GiveBackClone(SceneObject& clone) {
  PooledClone* marker = clone.GetBehaviour<PooledClone>();
  const SceneObject* tpl = marker ? marker->source_.get() : nullptr;
  if (!tpl || clone.pendingDestroy()) {
    world().Destroy(&clone);
    return;
  }
  marker->dueAt_ = -1;
  marker->partsDue_.clear();
  if (Tweens* tweens = world().FindService<Tweens>()) tweens->Kill(clone.handle());
  clone.SetActive(false);
  clone.SetParent(&object(), false);
  Shelf& s = ShelfOf(*tpl);
  // Given back twice, it still waits once.
  if (!marker->shelved_) s.idle.push_back(clone.handle());
  marker->shelved_ = true;
}

static size_t CountAlive(const std::vector<ObjectRef>& refs) {
  return static_cast<size_t>(std::count_if(refs.begin(), refs.end(), [](const ObjectRef& r) { return bool(r); }));
}

size_t SceneObjectPool::ShelvedCount(const SceneObject& tpl) const {
  const Shelf* s = FindShelf(tpl);
  if (!s) return 0;
  return static_cast<size_t>(std::count_if(s->idle.begin() + static_cast<std::ptrdiff_t>(s->next), s->idle.end(),
                                           [](const ObjectRef& r) { return bool(r); }));
}

size_t SceneObjectPool::MadeCount(const SceneObject& tpl) const {
  // Counts clones in use as well as idle ones.
  const Shelf* s = FindShelf(tpl);
  return s ? CountAlive(s->made) : 0;
}

}  // namespace hc
