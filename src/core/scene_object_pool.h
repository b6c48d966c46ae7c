#pragma once
// Inactive copies of the short-lived hit effects, by kind, so enemy attacks reuse objects instead of
// creating and destroying them. Clones are children of the pool's object and survive scene loads with it;
// a kind is filled 10 clones at a time, taken from the front and given back at the end.
#include <map>
#include <unordered_map>
#include <vector>

#include "core/scene_singleton.h"
#include "core/tool_types.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

class SceneObjectPool : public SceneSingleton<SceneObjectPool> {
 public:
  HC_FIELDS_BASE(SceneObjectPool, SceneSingleton<SceneObjectPool>)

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

  // The same service for the shots of the guns and the effects they leave (bullets, muzzle flashes,
  // impacts, blasts), kept per template rather than per kind since every gun names its own: a clone of
  // `tpl` set back to the template's state, placed, parented (or a root) and switched on. A shelf grows
  // one clone at a time, only when every clone of it is out. End the clone with RetireObject.
  SceneObject* TakeClone(const SceneObject& tpl, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);
  // Switches a clone handed out by TakeClone off and shelves it under the pool's object.
  void GiveBackClone(SceneObject& clone);
  // Clones of the template waiting on its shelf, and all clones of it the pool has made and still holds.
  size_t ShelvedCount(const SceneObject& tpl) const;
  size_t MadeCount(const SceneObject& tpl) const;

 private:
  struct Shelf {
    ObjectRef tpl;
    // Waiting clones from `next` on, oldest first: a take reads the front and a return appends, so the
    // shelf of a thousand soldiers' bullets costs the same per shot as a small one's.
    std::vector<ObjectRef> idle;
    size_t next = 0;
    std::vector<ObjectRef> made;
  };
  Shelf& ShelfOf(const SceneObject& tpl);
  const Shelf* FindShelf(const SceneObject& tpl) const;
  SceneObject* MakeClone(const SceneObject& tpl);

  std::map<PoolGameType, std::vector<ObjectRef>> _gamePools;
  std::unordered_map<uint32_t, Shelf> shelves_;  // by the template's slot
};

}  // namespace hc
