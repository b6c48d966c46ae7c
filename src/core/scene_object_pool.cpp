#include "core/scene_object_pool.h"

#include "core/manager_vars.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SceneObjectPool);

SceneObject* SceneObjectPool::GetObjectInPool(PoolGameType name) {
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
