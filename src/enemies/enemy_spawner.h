#pragma once
// The crime-level spawner of the open city. For the current crime level it keeps a number of soldiers,
// armoured cars, helicopters and tanks alive around the hero, topping each kind up one at a time at the
// spawn point its road-point picker chooses, then pausing `timeJudgeEnemyCount` seconds. Crime level 0
// spawns nobody. Its object is named "BornEnemySystem"; wingmen find it by that name and read its lists.
#include <string>
#include <vector>

#include "core/tool_types.h"
#include "enemies/enemy_spawner_base.h"
#include "enemies/road_point_picker.h"
#include "platform/math.h"
#include "platform/sequence.h"

namespace hc {

// One kind of a crime level: the template and how many to keep alive.
struct SpawnKindEntry {
  std::string info;
  ObjectRef enemyType;
  int enemyTypeIndex = 0;
  ToolTypes::EnemyKind enemyTypeS = ToolTypes::EnemyKind::Soldier;
  HC_STRUCT(SpawnKindEntry, info, enemyType, enemyTypeIndex, enemyTypeS)
};

struct CrimeLevelForce {
  int guiltyLv = 0;
  std::vector<SpawnKindEntry> bornE;  // by kind: soldier, rocket soldier, armoured car, helicopter, tank
  HC_STRUCT(CrimeLevelForce, guiltyLv, bornE)
};

struct EnemyForceTable {
  std::vector<CrimeLevelForce> bornEnemyInfo;  // entry i serves crime level i + 1
  std::vector<ObjectRef> normalEnemyList;
  std::vector<ObjectRef> rPGEnemyList;
  std::vector<ObjectRef> armoredCarList;
  std::vector<ObjectRef> armoredHelicopterList;
  std::vector<ObjectRef> tankList;
  float timeJudgeEnemyCount = 5;
  HC_STRUCT(EnemyForceTable, bornEnemyInfo, normalEnemyList, rPGEnemyList, armoredCarList, armoredHelicopterList,
            (tankList, "tankeList"), (timeJudgeEnemyCount, "timeJudgeEnemtCount"))
};

class EnemySpawner : public EnemySpawnerBase {
 public:
  Handle<RoadPointPicker> bornEnemyTrans;
  EnemyForceTable enemysInfo;
  HC_FIELDS_BASE(EnemySpawner, EnemySpawnerBase, bornEnemyTrans, enemysInfo)
  HC_CONTENT_KEY("BornEnemySystem")

  enum Kind { kSoldier = 0, kRocketSoldier = 1, kArmoredCar = 2, kHelicopter = 3, kTank = 4 };
  static constexpr float kSpawnWait = 0.01f;
  static constexpr int kTopLevel = 5;

  void Start() override;
  void Leave(SceneObject& member) override;

  // Takes the picker's point; with one, calls `action` with the point raised by 1.
  template <class F>
  void InitTrans(F&& action) {
    if (Vec3 p; CurrentPoint(p)) action(p);
  }
  void SpawnSoldier(const Vec3& p);
  void SpawnArmoredCar(const Vec3& p);
  void SpawnHelicopter(const Vec3& p);
  void SpawnTank(const Vec3& p);

  // The level entry a pass uses, or -1 at crime level 0.
  int LevelIndex() const { return level_; }

 private:
  Sequence Run();
  Sequence TopUp(int kind, bool notWhileFlying);
  bool CurrentPoint(Vec3& raised);
  SceneObject* SpawnKind(int kind, const Vec3& at, std::vector<ObjectRef>& list);
  std::vector<ObjectRef>& ListOf(int kind);
  int Wanted(int kind) const;
  const SpawnKindEntry* Slot(int kind) const;
  Vec3 CameraBack(float distance) const;

  ObjectRef point_;
  int level_ = -1;
  bool reportedNoTemplate_[5] = {};
  bool reportedNoLevels_ = false;
};

}  // namespace hc
