/*
 * Holds the small shared rules of the mission scripts: the chosen mode, who still counts as a
 * living enemy, and the saved unlock level. LivingEnemies asks StillFights about each listed
 * member, which in turn relies on ReadHP.
 */
#include "modes/mission_rules.h"

#include "core/game_manager.h"
#include "enemies/enemy_squad.h"
#include "enemies/damageable.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace hc {

GameType ChosenMode() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->Vars().gameType : GameType::GTA_GAME;
}

// Depth first: the object's own behaviours come before its children, and hp is left untouched when
// false is returned.
bool ReadHP(const SceneObject& o, int& hp) {
  for (const auto& b : o.behaviours())
    if (auto* d = dynamic_cast<Damageable*>(b.get())) {
      hp = d->GetHP();
      return true;
    }
  for (SceneObject* c : o.children())
    if (ReadHP(*c, hp)) return true;
  return false;
}

bool StillFights(const SceneObject& o) {
  if (o.pendingDestroy()) return false;
  int hp = 0;
  // A member without the damage contract counts as fighting, although hp is still 0 here.
  return !ReadHP(o, hp) || hp > 0;
}

int LivingEnemies(const EnemySquad& group) {
  int n = 0;
  for (const ObjectRef& m : group.enemyList)
    if (SceneObject* o = m.get(); o && StillFights(*o)) ++n;
  return n;
}

void SetWaveCount(EnemySquad& group, size_t entry, int count) {
  if (entry >= group.bornEnemyConfig.size()) {
    log::Warning("\"{}\": the mission group has no entry {} in bornEnemyConfig; its count stays unset",
                 group.object().path(), entry);
    return;
  }
  group.bornEnemyConfig[entry].enemyCount = count;
}

void RaiseMissionMaxLevel(int level) {
  int& max = GameManager::Instance()->Vars().playerConfig.MissionMaxLevel;
  // Never lowers the level: with 3 saved, raising to 1 leaves 3.
  if (max <= level) max = level;
}

}  // namespace hc
