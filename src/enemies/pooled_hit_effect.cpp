#include "enemies/pooled_hit_effect.h"

#include "core/scene_object_pool.h"
#include "platform/scene_object.h"

namespace hc {

SceneObject* ShowPooledHitEffect(PoolGameType kind, const Vec3& position, float seconds) {
  SceneObjectPool* pool = SceneObjectPool::Instance();
  if (!pool) return nullptr;
  SceneObject* effect = pool->GetObjectInPool(kind);
  if (!effect) return nullptr;
  effect->SetPosition(position);
  effect->SetActive(true);
  Handle<SceneObjectPool> owner(pool);
  ObjectRef ref = effect->handle();
  pool->Invoke(
      [owner, ref, kind] {
        if (SceneObjectPool* p = owner.get())
          if (SceneObject* e = ref.get()) p->AddPoolObject(kind, e);
      },
      seconds);
  return effect;
}

}  // namespace hc
