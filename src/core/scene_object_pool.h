#pragma once
// Inactive copies of the short-lived hit effects, by kind, so enemy attacks reuse objects instead of
// creating and destroying them. Clones are children of the pool's object and survive scene loads with it;
// a kind is filled 10 clones at a time, taken from the front and given back at the end.
#include <map>
#include <vector>

#include "core/base_mono_manger.h"
#include "core/tool_types.h"
#include "platform/handle.h"

namespace hc {

class SceneObjectPool : public BaseMonoManger<SceneObjectPool> {
 public:
  HC_FIELDS_BASE(SceneObjectPool, BaseMonoManger<SceneObjectPool>)

  static constexpr int kBatch = 10;

  // An inactive object of the kind, filling the pool first when it is empty; null when the kind has no
  // template. The caller positions and activates it, and gives it back with AddPoolObject.
  SceneObject* GetObjectInPool(PoolGameType name);
  // Gives an object back: it is deactivated, and kept only if the kind has been requested before.
  void AddPoolObject(PoolGameType name, SceneObject* go);
  // Adds a batch of new inactive clones of the kind's template.
  void AddPoolObject(PoolGameType name);
  // The configured template of the kind, or null (without a message).
  SceneObject* GetObjectInManager(PoolGameType name);

  // Objects of the kind waiting in the pool.
  size_t PooledCount(PoolGameType name) const;

 private:
  std::map<PoolGameType, std::vector<ObjectRef>> _gamePools;
};

}  // namespace hc
