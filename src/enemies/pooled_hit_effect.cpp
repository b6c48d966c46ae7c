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
  // The call is the pool's own, so it runs only while the pool exists; it captures no more than fits in
  // the call's own storage, so a hit effect shown costs no heap allocation.
  ObjectRef ref = effect->handle();
  pool->Invoke(
      [ref, kind] {
        if (SceneObjectPool* p = SceneObjectPool::Registered())
          if (SceneObject* e = ref.get()) p->AddPoolObject(kind, e);
      },
      seconds);
  return effect;
}

}  // namespace hc
