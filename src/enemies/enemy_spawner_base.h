#pragma once
// The base of the enemy spawners: they keep lists of the enemies they made, and a member takes itself out
// of them when it dies or goes.
#include <vector>

#include "enemies/enemy_roster.h"
#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

class EnemySpawnerBase : public Behaviour, public IEnemyRoster {
 public:
  HC_FIELDS(EnemySpawnerBase)
};

// Removes `member` from `list` if it is there; drops entries whose object is gone.
void LeaveList(std::vector<ObjectRef>& list, const SceneObject& member);
void DropGone(std::vector<ObjectRef>& list);

}  // namespace hc
