#pragma once
// Rides on a clone that the object pool keeps for its template (a bullet, a muzzle flash, an impact or a
// blast): it remembers where the clone came from, the template's parts matched with the clone's so a reused
// clone can be set back to the template's state, and when the clone is due to go back to the pool.
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace hc {

class PooledClone : public Behaviour {
 public:
  HC_FIELDS(PooledClone)

  // Back to the pool at the earliest of the requests made, `delay` seconds of game time from now.
  void ReturnAfter(float delay);
  bool due() const { return dueAt_ >= 0; }
  // False for a copy made of a pooled clone by other means: it has no template to go back to.
  bool pooled() const { return static_cast<bool>(source_); }
  // A part of the clone ended on its own (a rocket's burst): switched off `delay` seconds from now rather
  // than removed, so the clone stays whole; the next take switches it back on.
  void RetirePart(SceneObject& part, float delay);

  void Update() override { CheckDue(); }
  void LateUpdate() override { CheckDue(); }

 private:
  friend class SceneObjectPool;
  void CheckDue();
  // Sets the clone's parts back to the template's: the children's poses and active flags, and every
  // behaviour's fields and enabled flag (references inside the clone stay inside it).
  void RestoreFromTemplate();

  ObjectRef source_;  // the template
  bool shelved_ = false;  // waiting on its shelf
  double dueAt_ = -1;
  std::vector<std::pair<ObjectRef, double>> partsDue_;  // parts to switch off, and when
  CloneMap map_;
  std::vector<std::pair<ObjectRef, ObjectRef>> objects_;  // template part -> clone part, root first
  std::vector<std::pair<Handle<Behaviour>, Handle<Behaviour>>> behaviours_;
};

// Ends a short-lived object: a clone from the pool goes back to it after `delay`, a part of such a clone
// is switched off after `delay`, anything else is removed after `delay` as before.
void RetireObject(SceneObject& o, float delay = 0);

}  // namespace hc
