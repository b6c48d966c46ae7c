#pragma once
// A squad of soldiers bound to one place. In the open city it wakes when the hero comes within
// `disPlayerActive`, keeps `enemyCount` soldiers of the current crime level alive there (one every 2 s,
// checked every 10 s) and clears them when the hero leaves. In a mission it spawns its configured wave once
// at `carBornTrans`. Its children: "IsBorn", the route its soldiers patrol, and "Npc", their parent.
#include <vector>

#include "enemies/enemy_spawner_base.h"
#include "enemies/road_point.h"
#include "platform/sequence.h"

namespace hc {

struct EnemySquadConfig {
  int lv = 0;
  std::vector<ObjectRef> enemy;  // templates, one drawn at random per spawn
  int enemyCount = 0;
  HC_STRUCT(EnemySquadConfig, lv, enemy, enemyCount)
};

class EnemySquad : public EnemySpawnerBase {
 public:
  int cirmeLv = 0;
  std::vector<EnemySquadConfig> bornEnemyConfig;  // free mode: by crime level; mission: by wave part
  bool initNpc = false;   // awake
  bool woring = false;
  std::vector<Handle<RoadPoint>> roadTaskList;
  std::vector<ObjectRef> enemyList;
  std::vector<ObjectRef> hideNextPos;
  ObjectRef player;
  ObjectRef carBornTrans;
  ObjectRef moveTarget;
  float disPlayerActive = 25;
  bool isMission = false;
  int bornEnemyCount = 0;
  HC_FIELDS_BASE(EnemySquad, EnemySpawnerBase, cirmeLv, bornEnemyConfig, initNpc, woring, roadTaskList, enemyList,
                 hideNextPos, player, carBornTrans, moveTarget, disPlayerActive, (isMission, "isMession"),
                 bornEnemyCount)
  HC_CONTENT_KEY("BornEnemyGroup")
  HC_OPERATIONS(SetActiveTrue, SetActiveFalse, Worning)

  static constexpr float kCheckEvery = 10;
  static constexpr float kSpawnEvery = 2;
  static constexpr float kWaveEvery = 0.2f;

  void Start() override;
  void Leave(SceneObject& member) override { LeaveList(enemyList, member); }

  void SetActiveTrue() { initNpc = true; }
  // Asleep: every member leaves the scene at once.
  void SetActiveFalse();
  void Worning() {}

  // One spawn of the free mode at the chosen point; false when no point is free of the camera.
  bool SpawnSquadSoldier();

 private:
  Sequence FreeMode();
  Sequence MissionWave();
  SceneObject* Hero();
  float HeroDistance();
  SceneObject* Configure(SceneObject* clone, bool hunts);
};

}  // namespace hc
