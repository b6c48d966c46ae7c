#pragma once
// The game-state object of every scene: hands out the configuration, applies the rules that change
// coins, hit points, experience and crime, keeps the registries of live enemies, traffic cars and
// wingmen with their nearest-first pickers, holds the hero's shared flags, runs delayed callbacks and
// keeps the save record. Each scene has its own; the configuration they share carries the state.
#include <functional>
#include <vector>

#include "core/scene_singleton.h"
#include "core/manager_vars.h"
#include "core/tool_types.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/sequence.h"

namespace hc {

class GameManager : public SceneSingleton<GameManager> {
 public:
  GameType GameMode = GameType::GTA_GAME;
  bool lockTargetingOverlay = false;   // the targeting overlay does not lock while set
  Vec3 outPoint{0, 0, 0};       // the aim point under the crosshair
  ObjectRef outPos;             // the target the crosshair is locked on
  int lv = 0;                   // the current free-mode mission
  bool wuDiTime = false;        // the hero is invincible
  ObjectRef IS;                 // the mech beside or under the hero
  bool isLoackEnemy = false;    // the crosshair is locked on a target
  bool isMissionStarted = false; // the mission enemy group has finished spawning
  std::vector<ObjectRef> enemyList;
  std::vector<ObjectRef> carList;
  std::vector<ObjectRef> wingmanList;  // the hero's live wingmen
  ObjectRef outEnemy;

  HC_FIELDS_BASE(GameManager, SceneSingleton<GameManager>)

  // Loads the configuration on first use.
  ManagerVars& Vars();
  bool GamePause() const { return gamePause; }
  void GamePause(bool v) { gamePause = v; }
  bool IsLayzer() const { return isLayzer; }
  void IsLayzer(bool v) { isLayzer = v; }
  bool Isdrive() const { return isdrive; }
  void Isdrive(bool v);  // boarding and leaving the mech are counted
  bool IsFly() const { return isFly; }
  void IsFly(bool v);  // taking off and landing are counted
  SceneObject* Player() const { return player.get(); }
  void Player(SceneObject* p) { player = p ? p->handle() : ObjectRef(); }

  void InitGame();
  int GetCoin();
  // Adds to the balance unless it would go below 0; true if applied.
  bool GetCoin(int coinChange);
  // Damage when positive, healing when negative; a live wingman takes a hit instead of the hero.
  void HPChange(int change);
  void ExpChange(int change);
  void CirValeChange(int change);
  void NewSkillUnlock_Iron(int skillID);
  void NewSkillUnlock_Hulk(int skillID);

  void AddEnemy(SceneObject* o);
  void RemoveEnemy(SceneObject* o);
  void AddCar(SceneObject* o);
  void RemoveCar(SceneObject* o);
  // The nearest enemy still fighting: gone entries are dropped, corpses and the mech the hero may board
  // or drives are passed over.
  SceneObject* GetEnemy();
  SceneObject* GetCar();
  SceneObject* GetCrosshairEnemy();
  void ArrEnemyLists();
  void ArrCarLists();

  // The configured template of a pool kind, or null with a log line.
  SceneObject* GetPoolTemplate(PoolGameType kind);

  // Runs `callback` once after `invokeTime` seconds of game time, unless this manager's object goes first.
  void DelayInvokeAction(std::function<void()> callback, float invokeTime);
  Sequence DelayAction(std::function<void()> callback, float invokeTime);

  void GetAchive();
  void SetAchive();

  // Creation: read the save record. The manager belongs to its scene: it neither registers as the
  // survivor of scene loads nor outlives them.
  void Awake() override;
  void OnDisable() override { SetAchive(); }
  void OnDestroy() override { SetAchive(); }
  void OnApplicationPause(bool) override { SetAchive(); }
  void OnApplicationQuit() override { SetAchive(); }

 private:
  void SortByDistanceToPlayer(std::vector<ObjectRef>& list);

  ManagerVars* vars = nullptr;
  bool gamePause = false;
  bool isLayzer = false;
  bool isdrive = false;
  bool isFly = false;
  bool keepStoredRecord = false;  // the stored record is unread and could not be kept aside
  ObjectRef player;
};

}  // namespace hc
