#pragma once
// A spawner that keeps a list of the enemies it made; a member leaves it itself when it dies or goes.
namespace hc {

class SceneObject;

class IEnemyRoster {
 public:
  virtual ~IEnemyRoster() = default;
  virtual void Leave(SceneObject& member) = 0;
};

}  // namespace hc
