#pragma once
// What every mission script of the game modes reads the same way: the mode the menu chose, the living
// members of a mission enemy group, and the raise of the highest unlocked level.
#include "core/tool_types.h"

namespace hc {

class EnemySquad;
class SceneObject;

// The mode of this play as the menu chose it. The hero's InitGame copies the same value into
// GameManager::GameMode, but scripts that decide at creation may be created before the hero is.
GameType ChosenMode();

// Members of the group that still fight: present in the scene and not reporting 0 hit points through the
// damage contract. A wrecked vehicle that lingers as a husk no longer counts, whether or not it has left
// the group's list yet.
int LivingEnemies(const EnemySquad& group);
// True for an object in the scene whose damage contract (if it has one) reports hit points above 0.
bool StillFights(const SceneObject& o);
// The hit points of the first behaviour of `o` (or its children) that carries the damage contract;
// false when none does.
bool ReadHP(const SceneObject& o, int& hp);

// Sets `enemyCount` of one entry of the group; an entry the group does not have is skipped with a log line.
void SetWaveCount(EnemySquad& group, size_t entry, int count);

// Raises the saved highest unlocked level to at least `level`.
void RaiseMissionMaxLevel(int level);

}  // namespace hc
