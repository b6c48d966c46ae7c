/*
 * Walks built object trees and throws ContentError at the first broken rule, so one run reports
 * one problem. CheckEnemyContent uses Each to find the behaviours of each checked type and passes
 * them to that type's check. CheckTargetMarkers instead recurses through the objects themselves,
 * since a marker that is absent can only be noticed from the object that should carry it. The
 * checks read the content and change nothing.
 */
#include "enemies/enemy_content_check.h"

#include <algorithm>

#include "city/target_marker.h"
#include "enemies/armored_car_ctrl.h"
#include "enemies/damageable.h"
#include "enemies/helicopter_move.h"
#include "enemies/tank_ctrl.h"
#include "enemies/enemy_squad.h"
#include "enemies/enemy_spawner.h"
#include "enemies/mech_ctrl.h"
#include "enemies/gun.h"
#include "enemies/soldier_ctrl.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"

namespace hc {

namespace {

// Being noreturn, this lets callers use a pointer right after the test that refused null. The
// messages use content names, which can differ from the C++ types: Gun appears as projectileActor.
[[noreturn]] void Refuse(const std::string& file, const SceneObject& o, const std::string& what) {
  throw ContentError(file + ": object \"" + o.path() + "\": " + what);
}

// Either an explicitly set attackCtrl or a Gun found among the children is enough.
void CheckSoldier(const SoldierCtrl& s, const std::string& file) {
  if (!s.attackCtrl && !s.object().GetBehaviourInChildren<Gun>(true))
    Refuse(file, s.object(), "SliodeEnemyCtrl has no gun: no projectileActor among its children");
}

void CheckHelicopter(const HelicopterMove& h, const std::string& file) {
  if (!h.attackCtrl && !h.object().GetBehaviourInChildren<Gun>(true))
    Refuse(file, h.object(), "AirMove has no gun: no projectileActor among its children");
}

void CheckMech(const MechCtrl& m, const std::string& file) {
  if (!m.object().Find(MechCtrl::kSeat))
    Refuse(file, m.object(), std::string("IsCtrl has no \"") + MechCtrl::kSeat + "\" child: the driver has nowhere to sit");
  // The gun must be the first child of the shoot point; a Gun on a later child does not count.
  SceneObject* at = m.leftShootTrans.get();
  SceneObject* gun = at ? at->GetChild(0) : nullptr;
  if (!gun || !gun->GetBehaviour<Gun>())
    Refuse(file, m.object(), "IsCtrl.leftShootTrans has no gun: its first child carries no projectileActor");
  // The missile template is read from index 1, so the list needs at least two entries; the size
  // test must come first to keep the index in range.
  if (m.MissileData.size() < 2 || !m.MissileData[1])
    Refuse(file, m.object(), "IsCtrl.BullectData[1] names no missile template");
}

void CheckSystem(const EnemySpawner& s, const std::string& file) {
  RoadPointPicker* picker = s.bornEnemyTrans.get();
  if (!picker) Refuse(file, s.object(), "BornEnemySystem.bornEnemyTrans names no road-point picker");
  SceneObject* root = picker->bornTraffic.get();
  size_t points = 0;
  // The root is only the container: a RoadPoint on the root itself is not counted, so a root with
  // no points below it is refused.
  if (root)
    for (RoadPoint* p : root->GetBehavioursInChildren<RoadPoint>(true)) points += &p->object() != root ? 1 : 0;
  if (points == 0) Refuse(file, picker->object(), "TrafficSystem_Enemy.bornTraffic holds no road points");
  if (s.enemysInfo.bornEnemyInfo.empty()) Refuse(file, s.object(), "BornEnemySystem.enemysInfo.bornEnemyInfo is empty");
  const auto& levels = s.enemysInfo.bornEnemyInfo;
  for (size_t l = 0; l < levels.size(); ++l)
    for (size_t k = 0; k < levels[l].bornE.size(); ++k) {
      const SpawnKindEntry& kind = levels[l].bornE[k];
      // An entry that keeps 0 alive may leave its template empty; one that asks for 2 may not.
      if (kind.enemyTypeIndex > 0 && !kind.enemyType)
        Refuse(file, s.object(),
               "BornEnemySystem.enemysInfo.bornEnemyInfo[" + std::to_string(l) + "].bornE[" + std::to_string(k) +
                   "] (" + kind.info + ") keeps " + std::to_string(kind.enemyTypeIndex) +
                   " alive but names no enemyType template");
    }
}

void CheckGroup(const EnemySquad& g, const std::string& file) {
  if (g.bornEnemyConfig.empty()) Refuse(file, g.object(), "BornEnemyGroup.bornEnemyConfig is empty");
  // Mission mode needs only the spawn spot. Free mode needs at least one filled road point, so
  // empty slots in the list are tolerated, plus the route child.
  if (g.isMission) {
    if (!g.carBornTrans) Refuse(file, g.object(), "BornEnemyGroup.carBornTrans is empty in mission mode");
  } else {
    bool any = false;
    for (const auto& p : g.roadTaskList) any = any || static_cast<bool>(p);
    if (!any) Refuse(file, g.object(), "BornEnemyGroup.roadTaskList has no road points");
    if (!g.object().Find("IsBorn")) Refuse(file, g.object(), "BornEnemyGroup has no \"IsBorn\" route child");
  }
  // An entry with a count of 0 is idle and may have no enemies listed.
  for (size_t i = 0; i < g.bornEnemyConfig.size(); ++i)
    if (g.bornEnemyConfig[i].enemyCount > 0 && g.bornEnemyConfig[i].enemy.empty())
      Refuse(file, g.object(), "BornEnemyGroup.bornEnemyConfig[" + std::to_string(i) + "] has a count but no enemy");
}

using ToolTypes::EnemyKind;

// The kinds a marker may give the target below `o`, or none for a target that may carry any but NPC.
std::vector<EnemyKind> KindsFor(const SceneObject& o) {
  // The first controller found decides, so the order matters for an object that holds more than
  // one kind below it. Whatever has none of these controllers falls through to NPC.
  if (o.GetBehaviourInChildren<SoldierCtrl>(true)) return {EnemyKind::Soldier, EnemyKind::RocketSoldier};
  if (o.GetBehaviourInChildren<ArmoredCarCtrl>(true)) return {EnemyKind::ArmoredCar};
  if (o.GetBehaviourInChildren<TankCtrl>(true)) return {EnemyKind::Tank};
  if (o.GetBehaviourInChildren<HelicopterMove>(true)) return {EnemyKind::Helicopter};
  if (o.GetBehaviourInChildren<MechCtrl>(true)) return {};
  return {EnemyKind::NPC};
}

void CheckMarker(const SceneObject& o, const std::string& file) {
  if (o.CompareTag("Enemy") || o.CompareTag("Car")) {
    bool hurtable = false;
    // The cast goes from Behaviour across to the separate Damageable interface, so one hurtable
    // behaviour of whatever class is enough. Tagged objects without one need no marker.
    for (Behaviour* b : o.GetBehavioursInChildren<Behaviour>(true)) hurtable = hurtable || dynamic_cast<Damageable*>(b);
    if (hurtable) {
      const std::vector<EnemyKind> kinds = KindsFor(o);
      std::string wanted;
      for (EnemyKind k : kinds) wanted += (wanted.empty() ? "" : " or ") + NameOf(k);
      if (wanted.empty()) wanted = "any kind but " + NameOf(EnemyKind::NPC);
      // The marker must sit on the tagged object itself; one on a child is not accepted.
      const TargetMarker* tag = o.GetBehaviour<TargetMarker>();
      if (!tag)
        Refuse(file, o, "can be aimed at and hurt but carries no ArticalTag (the crosshair's target marker; wanted "
                        "enemyType " + wanted + ")");
      // For a soldier the list is Soldier and RocketSoldier, so a marker saying Tank is refused.
      // An empty list reverses the test: everything passes except NPC.
      const bool right = kinds.empty() ? tag->enemyType != EnemyKind::NPC
                                       : std::find(kinds.begin(), kinds.end(), tag->enemyType) != kinds.end();
      if (!right)
        Refuse(file, o, "ArticalTag.enemyType is " + NameOf(tag->enemyType) + ", wanted " + wanted);
    }
  }
  // Runs for untagged objects too, so a tagged target nested deep in a plain container is still
  // checked.
  for (const SceneObject* c : o.children()) CheckMarker(*c, file);
}

template <class T, class F>
void Each(const std::vector<SceneObject*>& roots, F&& check) {
  for (SceneObject* r : roots)
    for (T* b : r->GetBehavioursInChildren<T>(true)) check(*b);
}

}  // namespace

void CheckEnemyContent(const std::vector<SceneObject*>& roots, const std::string& fileName) {
  Each<SoldierCtrl>(roots, [&](const SoldierCtrl& s) { CheckSoldier(s, fileName); });
  Each<HelicopterMove>(roots, [&](const HelicopterMove& h) { CheckHelicopter(h, fileName); });
  Each<EnemySpawner>(roots, [&](const EnemySpawner& s) { CheckSystem(s, fileName); });
  Each<MechCtrl>(roots, [&](const MechCtrl& m) { CheckMech(m, fileName); });
  Each<EnemySquad>(roots, [&](const EnemySquad& g) { CheckGroup(g, fileName); });
}

void CheckTargetMarkers(const std::vector<SceneObject*>& roots, const std::string& fileName) {
  for (const SceneObject* r : roots) CheckMarker(*r, fileName);
}

}  // namespace hc
