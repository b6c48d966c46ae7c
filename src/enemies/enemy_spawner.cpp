/*
 * Keeps enemy counts up with one endless coroutine. Run turns the crime level into an index,
 * `level_`, prunes dead handles, then awaits TopUp for one kind after another. TopUp goes through
 * InitTrans to a Spawn method, and SpawnKind clones the template and appends its handle to that
 * kind's list. The size of this list is the only measure of how many are alive, so it has to be
 * pruned before counting, and a dying member has to reach Leave. Slot, Wanted and SpawnKind read
 * `level_`, which changes only between passes.
 */
#include "enemies/enemy_spawner.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/play_options.h"
#include "enemies/helicopter_move.h"
#include "enemies/armored_vehicle_enemy.h"
#include "enemies/ground_movement.h"
#include "enemies/soldier_ctrl.h"
#include "enemies/spawn_point_choice.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(EnemySpawner);

void EnemySpawner::Start() {
  RoadPointPicker* picker = bornEnemyTrans.get();
  // Checked once, before the sequence starts, because TopUp repeats its attempt without limit
  // until CurrentPoint finds a point.
  if (!picker || picker->roadList.empty()) {
    log::Error("BornEnemySystem: \"{}\" has no road points to spawn at; it spawns nothing", object().path());
    return;
  }
  StartSequence(Run());
}

void EnemySpawner::Leave(SceneObject& member) {
  // The member's kind is not known here, so each list is searched. The loop relies on kTank being
  // the highest Kind value.
  for (int k = 0; k <= kTank; ++k) LeaveList(ListOf(k), member);
}

// Returns the live list, not a copy, so that TopUp sees entries come and go while it waits.
std::vector<ObjectRef>& EnemySpawner::ListOf(int kind) {
  switch (kind) {
    case kSoldier: return enemysInfo.normalEnemyList;
    case kRocketSoldier: return enemysInfo.rPGEnemyList;
    case kArmoredCar: return enemysInfo.armoredCarList;
    case kHelicopter: return enemysInfo.armoredHelicopterList;
    default: return enemysInfo.tankList;
  }
}

// With `level_` 2 and kHelicopter this is bornEnemyInfo[2].bornE[3], the helicopters of crime
// level 3. Null stands for no such entry: `level_` still -1, an empty table, or a level whose
// bornE is shorter than the kind's index.
const SpawnKindEntry* EnemySpawner::Slot(int kind) const {
  if (level_ < 0 || static_cast<size_t>(level_) >= enemysInfo.bornEnemyInfo.size()) return nullptr;
  const auto& kinds = enemysInfo.bornEnemyInfo[static_cast<size_t>(level_)].bornE;
  return static_cast<size_t>(kind) < kinds.size() ? &kinds[static_cast<size_t>(kind)] : nullptr;
}

// TopUp asks again before each spawn. A missing entry counts as 0, which ends its loop.
int EnemySpawner::Wanted(int kind) const {
  const SpawnKindEntry* slot = Slot(kind);
  // The table's count, as the chosen difficulty scales it (normal: as authored).
  return slot ? world().Service<PlayOptions>().EnemyCount(slot->enemyTypeIndex) : 0;
}

// The picker's `outPoint` is read anew on each call. On false, `raised` is left as it was, so the
// caller must not use it.
bool EnemySpawner::CurrentPoint(Vec3& raised) {
  RoadPointPicker* picker = bornEnemyTrans.get();
  point_ = picker ? picker->outPoint : ObjectRef();
  SceneObject* p = point_.get();
  if (!p) return false;
  log::Debug("是否满足生成武装直升机条件" + p->name());
  raised = p->position() + Vec3{0, 1, 0};
  return true;
}

Sequence EnemySpawner::Run() {
  co_await WaitSeconds(0.5f);
  // A reference, so changes to the crime level made during the waits below are seen here.
  PlayerConfig& player = GameManager::Instance()->Vars().playerConfig;
  player.PlayerExp = 0;
  player.PlayerCrimeLv = 0;
  player.PlayerCrimeValue = 0;
  for (;;) {
    GameManager* gm = GameManager::Instance();
    // Written back to the player's config rather than kept local, so other readers of the crime
    // level see the siege's top level too.
    if (gm->GameMode == GameType::SIEGE_GAME) player.PlayerCrimeLv = kTopLevel;
    if (player.PlayerCrimeLv > kTopLevel - 1) player.PlayerCrimeLv = kTopLevel;
    // Crime levels count from 1 and table entries from 0: level 3 uses entry 2, and level 0 gives
    // -1, which waits below.
    int level = player.PlayerCrimeLv - 1;
    if (level == -1) {
      while (player.PlayerCrimeLv - 1 == -1) co_await WaitSeconds(2);
      level = player.PlayerCrimeLv - 1;
      co_await WaitSeconds(2);
    }
    // The whole pass works with the level it started with, templates included, and never with more
    // levels than are configured: a crime level that drops to 0 mid pass cannot point before the first.
    int configured = static_cast<int>(enemysInfo.bornEnemyInfo.size());
    // Logged once; the loop goes on, since Slot then returns null and each TopUp ends at once.
    if (configured == 0) {
      if (!reportedNoLevels_) log::Error("BornEnemySystem: \"{}\" has no bornEnemyInfo levels", object().path());
      reportedNoLevels_ = true;
    }
    // With level index 4 and 3 configured entries the upper bound is min(5, 3) - 1 = 2, so the
    // last entry is used. The inner max keeps the bound at 0 for an empty table, as std::clamp
    // needs a low end not above the high one.
    level_ = std::clamp(level, 0, std::max(0, std::min(kTopLevel, configured) - 1));
    // A handle whose object is gone would still count in list.size() and hold back its
    // replacement. The rocket soldiers' list is left out because no TopUp below counts it.
    for (auto* list : {&enemysInfo.normalEnemyList, &enemysInfo.armoredCarList, &enemysInfo.armoredHelicopterList,
                       &enemysInfo.tankList})
      DropGone(*list);
    // Each call is awaited, so a kind is filled before the next begins. The flag holds back the
    // ground vehicles while the hero flies.
    co_await TopUp(kSoldier, false);
    co_await TopUp(kArmoredCar, true);
    co_await TopUp(kHelicopter, false);
    co_await TopUp(kTank, true);
    log::Debug("P1C{}", enemysInfo.timeJudgeEnemyCount);
    co_await WaitSeconds(enemysInfo.timeJudgeEnemyCount);
  }
}

Sequence EnemySpawner::TopUp(int kind, bool notWhileFlying) {
  // Indexed by Kind, like `reportedNoTemplate_`: a new kind needs room in both.
  static constexpr const char* kAnnounce[] = {"P1", "", "P2", "P3", "P4"};
  const SpawnKindEntry* slot = Slot(kind);
  if (!slot || slot->enemyTypeIndex <= 0) co_return;
  if (!slot->enemyType) {
    // A kind with a count but no template cannot be topped up; waiting for it would stall every pass.
    if (!reportedNoTemplate_[kind])
      log::Error("BornEnemySystem: \"{}\" bornEnemyInfo[{}].bornE[{}] ({}) keeps {} alive but names no enemyType "
                 "template; that kind is not spawned",
                 object().path(), level_, kind, slot->info, slot->enemyTypeIndex);
    reportedNoTemplate_[kind] = true;
    co_return;
  }
  std::vector<ObjectRef>& list = ListOf(kind);
  // Leave can shrink the list during the waits, so a member that dies while its kind is being
  // filled is replaced in the same pass.
  while (static_cast<int>(list.size()) < Wanted(kind)) {
    log::Debug(kAnnounce[kind]);
    // Tested before each vehicle, so a hero who takes off midway ends this kind's turn; the next
    // pass tries again.
    if (notWhileFlying && GameManager::Instance()->IsFly()) co_return;
    // Without a spawn point the attempt is repeated a moment later.
    for (bool spawned = false; !spawned;) {
      co_await WaitSeconds(kSpawnWait);
      auto spawn = [&](const Vec3& p) {
        // Set as soon as a point is found; whether a clone was made shows only in the list's size.
        spawned = true;
        switch (kind) {
          case kSoldier: SpawnSoldier(p); break;
          case kArmoredCar: SpawnArmoredCar(p); break;
          case kHelicopter: SpawnHelicopter(p); break;
          default: SpawnTank(p); break;
        }
      };
      InitTrans(spawn);
    }
    if (kind == kHelicopter) log::Debug("3");
  }
}

// An offset against the view direction, to be added to a spawn point. Because the flattened vector
// keeps its shortened length, a camera pitched 60 degrees down has a flat part of 0.5, and a
// distance of 10 moves the point by 5. Without a camera there is no shift.
Vec3 EnemySpawner::CameraBack(float distance) const {
  Camera* cam = Camera::main(world());
  if (!cam) return {0, 0, 0};
  Vec3 f = cam->object().forward();
  f.y = 0;  // flattened, not renormalised
  return -f * distance;
}

SceneObject* EnemySpawner::SpawnKind(int kind, const Vec3& at, std::vector<ObjectRef>& list) {
  const SpawnKindEntry* slot = Slot(kind);
  SceneObject* tmpl = slot ? slot->enemyType.get() : nullptr;
  if (!tmpl) return nullptr;
  SceneObject* e = world().Clone(*tmpl, at, Quat{1, 0, 0, 0});
  // The list holds a handle, not ownership. This entry is what brings TopUp's loop closer to its
  // end.
  list.push_back(e->handle());
  return e;
}

void EnemySpawner::SpawnSoldier(const Vec3& p) {
  SceneObject* e = SpawnKind(kSoldier, p, enemysInfo.normalEnemyList);
  if (!e) return;
  e->SetActive(true);
  if (auto* move = e->GetBehaviour<GroundMovement>()) {
    // GroundMovement reads this in Init, after its starting delay, so setting it after activation
    // is still in time.
    move->isMovePlayer = true;
    move->vanishingDistance = 50;
  }
  if (auto* soldier = e->GetBehaviour<SoldierCtrl>()) soldier->SetInfo(this);
}

void EnemySpawner::SpawnArmoredCar(const Vec3& p) {
  // `p` is already 1 above the road point, so the car appears 6 above it. With a level camera
  // looking along +z, a road point at the origin gives (0, 6, -10).
  SceneObject* e = SpawnKind(kArmoredCar, p + Vec3{0, 5, 0} + CameraBack(10), enemysInfo.armoredCarList);
  if (!e) return;
  // The car is given its spawner before it is activated, so it can already report to it once it
  // runs.
  if (auto* car = e->GetBehaviour<ArmoredVehicleEnemy>()) car->SetInfo(this);
  e->SetActive(true);
  if (auto* move = e->GetBehaviour<GroundMovement>()) move->vanishingDistance = 50;
}

void EnemySpawner::SpawnHelicopter(const Vec3& p) {
  log::Debug("生成武装直升机");
  // A pass tops helicopters up within moments, all at the picker's one point: each new one takes a place
  // clear of those already flying, still out of the camera's view.
  std::vector<Vec3> flying;
  for (const ObjectRef& h : enemysInfo.armoredHelicopterList)
    if (SceneObject* o = h.get()) flying.push_back(o->position());
  Camera* cam = Camera::main(world());
  // Viewport coordinates run from 0 to 1 across the screen, and z is the depth in front of the
  // camera. Without a camera each place counts as hidden.
  auto hidden = [cam](const Vec3& at) {
    if (!cam) return true;
    Vec3 v = cam->WorldToViewportPoint(at);
    return v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1;
  };
  Vec3 at = SpreadSpot(p + Vec3{0, 15, 0} + CameraBack(100), flying, HelicopterMove::kKeepApart, hidden);
  SceneObject* e = SpawnKind(kHelicopter, at, enemysInfo.armoredHelicopterList);
  if (!e) return;
  if (auto* heli = e->GetBehaviour<HelicopterMove>()) heli->SetInfo(this);
  e->SetActive(true);
}

void EnemySpawner::SpawnTank(const Vec3& p) {
  // Same offsets and same ArmoredVehicleEnemy behaviour as the armoured car; only the kind and the
  // list differ.
  SceneObject* e = SpawnKind(kTank, p + Vec3{0, 5, 0} + CameraBack(10), enemysInfo.tankList);
  if (!e) return;
  if (auto* tank = e->GetBehaviour<ArmoredVehicleEnemy>()) tank->SetInfo(this);
  e->SetActive(true);
  if (auto* move = e->GetBehaviour<GroundMovement>()) move->vanishingDistance = 50;
}

}  // namespace hc
