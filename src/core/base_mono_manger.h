#pragma once
// The scene-singleton base of every manager. `Instance()` returns the registered manager of kind T,
// finding one in the running world or creating an object named after the kind (which runs its creation
// step) when none is registered. A registered manager whose object is gone counts as absent.
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

template <class T>
class BaseMonoManger : public Behaviour {
 public:
  static T* Instance() {
    if (T* live = Registered()) return live;
    World* world = World::Current();
    if (!world) {
      log::Error("{}: there is no running world to hold the manager", T::kTypeName);
      return nullptr;
    }
    if (T* found = world->FindObjectOfType<T>()) {
      _instance = Handle<T>(found);
      return found;
    }
    SceneObject* o = world->CreateObject(T::kTypeName);
    T* created = o->AddBehaviour<T>();
    // Its creation step may already have registered it (or, for a manager of the scene, not at all).
    if (!Registered() && Handle<T>(created)) _instance = Handle<T>(created);
    return Registered();
  }

  // The registered manager if it still exists, without finding or creating one.
  static T* Registered() {
    T* t = _instance.get();
    if (t && &t->world() != World::Current()) return nullptr;  // left behind by a world that no longer runs
    return t;
  }

  // Base creation step: survive scene loads; a second manager of the kind removes itself.
  void Awake() override {
    world().KeepAcrossLoads(&object());
    T* registered = Registered();
    if (registered && registered != static_cast<T*>(this)) {
      world().Destroy(&object());
      return;
    }
    _instance = Handle<T>(static_cast<T*>(this));
  }

 protected:
  static void Register(T* t) { _instance = Handle<T>(t); }

 private:
  static inline Handle<T> _instance;
};

}  // namespace hc
