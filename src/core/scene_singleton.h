#pragma once
// The scene-singleton base of every manager. `Instance()` returns the registered manager of kind T,
// finding one in the running world or creating an object named after the kind (which runs its creation
// step) when none is registered. A registered manager whose object is gone counts as absent.
//
// A manager belongs to the world it was made in (matched by the world's id): a manager of a world that no
// longer runs is never handed out. While the world takes its scene down (a scene change, or the world's own
// end) `Instance()` finds but never creates, so it returns null for a manager already gone. Callbacks that
// run on the way out check, as every caller should:
//
//   void OnDisable() override {
//     if (GameManager* gm = GameManager::Instance()) gm->RemoveEnemy(&object());
//   }
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

template <class T>
class SceneSingleton : public Behaviour {
 public:
  static T* Instance() {
    if (T* live = Registered()) return live;
    World* world = World::Current();
    if (!world) {
      log::Error("{}: there is no running world to hold the manager", ::hc::ContentKeyOf<T>());
      return nullptr;
    }
    if (T* found = world->FindObjectOfType<T>()) {
      Register(found);
      return found;
    }
    if (world->tearingDown()) return nullptr;  // a manager made now would outlive its scene or leak
    SceneObject* o = world->CreateObject(::hc::ContentKeyOf<T>());
    T* created = o->AddBehaviour<T>();
    // Its creation step may already have registered it (or, for a manager of the scene, not at all).
    if (!Registered() && Handle<T>(created)) Register(created);
    return Registered();
  }

  // The registered manager if it still exists in the running world, without finding or creating one.
  static T* Registered() {
    World* world = World::Current();
    if (!world || world->id() != _worldId) return nullptr;  // left behind by a world that no longer runs
    return _instance.get();
  }

  // Base creation step: survive scene loads; a second manager of the kind removes itself.
  void Awake() override {
    world().KeepAcrossLoads(&object());
    T* registered = Registered();
    if (registered && registered != static_cast<T*>(this)) {
      world().Destroy(&object());
      return;
    }
    Register(static_cast<T*>(this));
  }

 protected:
  static void Register(T* t) {
    _instance = Handle<T>(t);
    _worldId = t ? t->world().id() : 0;
  }

 private:
  static inline Handle<T> _instance;
  static inline uint64_t _worldId = 0;
};

}  // namespace hc
