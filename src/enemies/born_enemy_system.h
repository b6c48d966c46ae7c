#pragma once
// The crime-level spawner of the open city. For the current crime level it keeps a number of soldiers,
// armoured cars, helicopters and tanks alive around the hero, topping each kind up one at a time at the
// spawn point its road-point picker chooses, then pausing `timeJudgeEnemtCount` seconds. Crime level 0
// spawns nobody. Its object is named "BornEnemySystem"; wingmen find it by that name and read its lists.
#include <string>
#include <vector>

#include "core/tool_types.h"
#include "enemies/base_born.h"
#include "enemies/traffic_system_enemy.h"
#include "platform/math.h"
#include "platform/sequence.h"

namespace hc {

// One kind of a crime level: the template and how many to keep alive.
struct BornE {
  std::string info;
  ObjectRef enemyType;
  int enemyTypeIndex = 0;
  ToolTypes::EnemyType enemyTypeS = ToolTypes::EnemyType::普通敌人;
  HC_STRUCT(BornE, info, enemyType, enemyTypeIndex, enemyTypeS)
};

struct BornEnemyInfo {
  int guiltyLv = 0;
  std::vector<BornE> bornE;  // by kind: soldier, rocket soldier, armoured car, helicopter, tank
  HC_STRUCT(BornEnemyInfo, guiltyLv, bornE)
};

struct EnemysInfo {
  std::vector<BornEnemyInfo> bornEnemyInfo;  // entry i serves crime level i + 1
  std::vector<ObjectRef> normalEnemyList;
  std::vector<ObjectRef> rPGEnemyList;
  std::vector<ObjectRef> armoredCarList;
  std::vector<ObjectRef> armoredHelicopterList;
  std::vector<ObjectRef> tankeList;
  float timeJudgeEnemtCount = 5;
  HC_STRUCT(EnemysInfo, bornEnemyInfo, normalEnemyList, rPGEnemyList, armoredCarList, armoredHelicopterList,
            tankeList, timeJudgeEnemtCount)
};

class BornEnemySystem : public BaseBorn {
 public:
  Handle<TrafficSystem_Enemy> bornEnemyTrans;
  EnemysInfo enemysInfo;
  HC_FIELDS_BASE(BornEnemySystem, BaseBorn, bornEnemyTrans, enemysInfo)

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
  void InsNormalEnemt(const Vec3& p);
  void InsArmoredCarEnemt(const Vec3& p);
  void InsArmoredHelicopterEnemt(const Vec3& p);
  void InsTankEnemt(const Vec3& p);

  // The level entry a pass uses, or -1 at crime level 0.
  int LevelIndex() const { return level_; }

 private:
  Sequence Run();
  Sequence TopUp(int kind, bool notWhileFlying);
  bool CurrentPoint(Vec3& raised);
  SceneObject* SpawnKind(int kind, const Vec3& at, std::vector<ObjectRef>& list);
  std::vector<ObjectRef>& ListOf(int kind);
  int Wanted(int kind) const;
  const BornE* Slot(int kind) const;
  Vec3 CameraBack(float distance) const;

  ObjectRef point_;
  int level_ = -1;
  bool reportedNoTemplate_[5] = {};
  bool reportedNoLevels_ = false;
};

}  // namespace hc
