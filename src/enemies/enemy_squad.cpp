/*
 * Fills `enemyList` through one of two coroutines that Start picks by `isMission`. FreeMode polls
 * the hero's distance and tops the list up through SpawnSquadSoldier; MissionWave clones its
 * entries in order, then only prunes. Configure makes this object the soldiers' roster, so they
 * can take themselves out through Leave. `initNpc` switches the free mode: nearness or
 * SetActiveTrue sets it, SetActiveFalse clears it and empties the list.
 */
#include "enemies/enemy_squad.h"

#include <algorithm>
#include <limits>

#include "city/car_hull.h"
#include "core/game_manager.h"
#include "enemies/armored_vehicle_enemy.h"
#include "enemies/ground_movement.h"
#include "enemies/soldier_ctrl.h"
#include "enemies/soldier_animator.h"
#include "enemies/spawn_point_choice.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(EnemySquad);

void EnemySquad::Start() {
  Hero();
  bool points = std::any_of(roadTaskList.begin(), roadTaskList.end(), [](const auto& p) { return bool(p); });
  if (!isMission && !points) {
    log::Error("BornEnemyGroup: \"{}\" has no road points in roadTaskList; it spawns nothing", object().path());
    return;
  }
  StartSequence(isMission ? MissionWave() : FreeMode());
}

// The handle is looked up again whenever it is empty, so a hero who appears late or is replaced is
// still found.
SceneObject* EnemySquad::Hero() {
  if (!player)
    if (GameManager* gm = GameManager::Instance())
      if (SceneObject* hero = gm->Player()) player = hero->handle();
  return player.get();
}

float EnemySquad::HeroDistance() {
  SceneObject* hero = Hero();
  // Infinity fails the `<` test that wakes the squad and passes the `>` test that clears it, so a
  // missing hero counts as far away.
  return hero ? Distance(hero->position(), object().position()) : std::numeric_limits<float>::infinity();
}

void EnemySquad::SetActiveFalse() {
  initNpc = false;
  woring = false;
  std::vector<ObjectRef> members;
  // Members may call Leave while they are being removed, which erases from `enemyList`. Swapping
  // it out first keeps that from disturbing the loop.
  members.swap(enemyList);
  for (const ObjectRef& m : members) {
    SceneObject* o = m.get();
    if (!o) continue;
    if (auto* anim = o->GetBehaviour<SoldierAnimator>()) anim->DesThis();
    else world().Destroy(o);
  }
}

// With `hunts` the soldier heads for the hero from the start; without, it walks the "IsBorn"
// route. Both callers do this before activating the clone.
SceneObject* EnemySquad::Configure(SceneObject* clone, bool hunts) {
  if (auto* move = clone->GetBehaviour<GroundMovement>()) {
    move->isMovePlayer = hunts;
    move->isActiveTracking = hunts;
    move->SetMoveDirGroup(object().Find("IsBorn"));
  }
  if (auto* anim = clone->GetBehaviour<SoldierAnimator>()) anim->BornInit(this);
  // The controller knows its group too, so a soldier stops counting the moment it dies, not when its
  // body is removed.
  if (auto* soldier = clone->GetBehaviour<SoldierCtrl>()) soldier->SetInfo(this);
  return clone;
}

// `cirmeLv` must be a valid index into `bornEnemyConfig`; FreeMode makes sure of that before
// calling.
bool EnemySquad::SpawnSquadSoldier() {
  SceneObject* hero = Hero();
  const auto& entry = bornEnemyConfig[static_cast<size_t>(cirmeLv)];
  if (!hero || entry.enemy.empty()) return false;
  RoadPoint* at = NearestUnseenPoint(roadTaskList, hero->position());
  if (!at) return false;
  SceneObject* tmpl = entry.enemy[static_cast<size_t>(world().random().Range(0, static_cast<int>(entry.enemy.size())))].get();
  if (!tmpl) return false;
  SceneObject* e = world().Clone(*tmpl, at->object().position(), Quat{1, 0, 0, 0});
  Configure(e, false);
  e->SetActive(true);
  if (SceneObject* npc = object().Find("Npc")) e->SetParent(npc);
  enemyList.push_back(e->handle());
  return true;
}

Sequence EnemySquad::FreeMode() {
  co_await WaitSeconds(0.3f);
  for (;;) {
    cirmeLv = GameManager::Instance()->Vars().playerConfig.PlayerCrimeLv;
    if (HeroDistance() < disPlayerActive) initNpc = true;
    if (initNpc && !bornEnemyConfig.empty()) {
      DropGone(enemyList);
      // The crime level is the index itself here, so level 0 uses entry 0. Level 5 with 3 entries
      // uses entry 2.
      cirmeLv = std::clamp(cirmeLv, 0, static_cast<int>(bornEnemyConfig.size()) - 1);
      // `initNpc` is tested again each round because SetActiveFalse can clear it during the wait.
      // A failed spawn leaves the list short and is retried after another kSpawnEvery.
      while (initNpc && static_cast<int>(enemyList.size()) < bornEnemyConfig[static_cast<size_t>(cirmeLv)].enemyCount) {
        log::Debug("生成敌人===>>>>");
        co_await WaitSeconds(kSpawnEvery);
        SpawnSquadSoldier();
        DropGone(enemyList);
      }
      if (HeroDistance() > disPlayerActive) SetActiveFalse();
    }
    co_await WaitSeconds(kCheckEvery);
  }
}

Sequence EnemySquad::MissionWave() {
  while (!Hero()) co_await WaitSeconds(kWaveEvery);
  for (size_t i = 0; i < bornEnemyConfig.size(); ++i) {
    const EnemySquadConfig& entry = bornEnemyConfig[i];
    // A wave takes just the first template of each entry, with no random draw.
    SceneObject* tmpl = entry.enemy.empty() ? nullptr : entry.enemy[0].get();
    for (int n = 0; n < entry.enemyCount; ++n) {
      co_await WaitSeconds(kWaveEvery);
      SceneObject* at = carBornTrans.get();
      // A missing template or spawn place skips this member after its wait, and the wave goes on
      // smaller.
      if (!tmpl || !at) continue;
      log::Debug("生成敌人");
      SceneObject* e = world().Clone(*tmpl, at->position(), Quat{1, 0, 0, 0});
      // An entry's position decides its role: entry 0 is sent after the hero and entry 3 holds
      // cars linked to this group, so reordering the data changes behaviour.
      if (i == 0) Configure(e, true);
      // Cars to destroy know their group.
      if (i == 3)
        if (auto* car = e->GetBehaviourInChildren<CarHull>(true)) car->bornEnemyGroup = Handle<EnemySquad>(this);
      // Armoured cars and tanks of the wave leave the list the moment they are destroyed, as soldiers do.
      if (auto* vehicle = e->GetBehaviour<ArmoredVehicleEnemy>()) vehicle->SetInfo(this);
      e->SetActive(true);
      if (SceneObject* npc = object().Find("Npc")) e->SetParent(npc);
      enemyList.push_back(e->handle());
    }
  }
  // Set only after the last clone is listed, so a list still empty because nothing has spawned is
  // not taken for a beaten wave.
  GameManager::Instance()->isMissionStarted = true;
  // Members that leave the scene without telling the group (vehicles of the wave) still leave its list,
  // so a mission waiting for an empty list completes.
  for (;;) {
    co_await WaitSeconds(0.5f);
    DropGone(enemyList);
  }
}

}  // namespace hc
