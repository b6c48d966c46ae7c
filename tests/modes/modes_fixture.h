#pragma once
// The game scene in a chosen mode and level, as the menu leaves the configuration when it loads the scene,
// and a record of what reaches the HUD's mission board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_center.h"
#include "core/game_manager.h"
#include "enemies/enemy_squad.h"
#include "enemies/damageable.h"
#include "platform/scene_manager.h"
#include "platform/world.h"
#include "support/scenario.h"
#include "ui/run_level.h"

namespace hc::test {

// Every text sent to the mission board, in order.
class BoardWatch {
 public:
  BoardWatch() { EventCenter::AddListener(GameEvent::MISSION_UI, EventCallback<std::string>(this, &BoardWatch::On)); }
  ~BoardWatch() { EventCenter::RemoveListener(GameEvent::MISSION_UI, EventCallback<std::string>(this, &BoardWatch::On)); }
  BoardWatch(const BoardWatch&) = delete;
  BoardWatch& operator=(const BoardWatch&) = delete;
  void On(std::string text) { texts.push_back(std::move(text)); }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& t : texts) n += t == text;
    return n;
  }
  int CountStarting(const std::string& prefix) const {
    int n = 0;
    for (const auto& t : texts) n += t.rfind(prefix, 0) == 0;
    return n;
  }
  std::vector<std::string> texts;
};

struct ModeGame {
  explicit ModeGame(GameType mode, int level = 0, int runLevel = 0, const std::string& scene = "GameScene",
                    float frameSeconds = 1.0f / 20)
      : s({.frameSeconds = frameSeconds}) {
    s.vars().gameType = mode;
    s.vars().storyGameLV = level;
    RunLevel() = runLevel;
    board = std::make_unique<BoardWatch>();
    loaded = s.world().Service<SceneManager>().LoadScene(scene);
  }
  ~ModeGame() {
    RunLevel() = 0;
    ClearedLevel() = -1;
  }

  SceneObject* Find(const std::string& path) { return s.world().FindByName(path); }
  // The object at a path from a root, whether or not it is switched on.
  SceneObject* Node(const std::string& root, const std::string& path) {
    for (SceneObject* r : s.world().roots())
      if (r->name() == root) return path.empty() ? r : r->Find(path);
    return nullptr;
  }
  template <class T>
  T* On(const std::string& root, const std::string& path) {
    SceneObject* o = Node(root, path);
    return o ? o->GetBehaviour<T>() : nullptr;
  }
  // Kills every member of a group through the damage contract, as the hero's hits would: the hit reaches
  // the part that takes it (a car's hull is a child of the car).
  void KillAll(EnemySquad& group) {
    for (const ObjectRef& m : std::vector<ObjectRef>(group.enemyList))
      if (SceneObject* o = m.get()) Hit(*o);
  }
  void Hit(SceneObject& o) {
    if (s.world().SendMessage(o, kBeAttack, 100000)) return;
    for (SceneObject* c : std::vector<SceneObject*>(o.children())) Hit(*c);
  }
  bool MissionPanelUp() {
    SceneObject* p = Node("GameUI", "Canvas/MessionPanel");
    return p && p->activeInHierarchy();
  }

  Scenario s;
  std::unique_ptr<BoardWatch> board;
  bool loaded = false;
};

}  // namespace hc::test
