#pragma once
// One footpath: every 3 to 5 s it spawns a walker (a random template of `npc`) just outside the camera's
// view on its path (the "_01" child's waypoints), under its "Npc" child, and keeps at most `count` alive.
// The scan starts from the first waypoint and from the middle one on alternate rounds.
#include <vector>

#include "enemies/enemy_roster.h"
#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

class FootpathSpawner : public Behaviour, public IEnemyRoster {
 public:
  float m_Radius = 17.31f;  // the editor's marker
  ObjectRef bornTraffic;    // the editor's marker
  std::vector<ObjectRef> npc;
  std::vector<ObjectRef> enemyList;
  int count = 0;
  bool isS = false;
  HC_FIELDS(FootpathSpawner, m_Radius, bornTraffic, npc, enemyList, count, isS)
  HC_CONTENT_KEY("TrafficSystem_NPC")

  // As with lanes, the loop starts whenever the footpath is switched on.
  void OnEnable() override;
  Sequence Spawning();
  // One spawning round (without the flip of isS): the new walker, or null.
  SceneObject* SpawnOnce();
  // The waypoint the next round scans from.
  size_t ScanStart() const;
  // A walker leaving (it calls this when it is switched off or dies).
  void Leave(SceneObject& member) override;
};

}  // namespace hc
