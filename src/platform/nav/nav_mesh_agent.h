#pragma once
// A navigation agent: walks its object over the navigation mesh to a destination, avoiding other agents
// (DetourCrowd). The agent's position drives its object (at baseOffset above the mesh); moving the object
// by code moves the agent with it (a long move is a warp).
#include "platform/behaviour.h"
#include "platform/math.h"

namespace hc {

class NavMeshAgent : public Behaviour {
 public:
  float speed = 3.5f;
  float angularSpeed = 120;  // degrees per second, turning towards the direction of travel
  float acceleration = 8;
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;
  float baseOffset = 0;
  bool updatePosition = true;
  bool updateRotation = true;
  HC_FIELDS(NavMeshAgent, speed, angularSpeed, acceleration, stoppingDistance, radius, height, baseOffset,
            updatePosition, updateRotation)

  // False when the agent is not on the mesh (or the point has no mesh near it).
  bool SetDestination(const Vec3& target);
  const Vec3& destination() const { return destination_; }
  void ResetPath();
  // Puts the agent at a point of the mesh near `p`; false if there is none.
  bool Warp(const Vec3& p);
  void SetStopped(bool stopped);
  bool isStopped() const { return stopped_; }

  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  bool hasPath() const;
  bool pathPending() const;
  // Distance left along the path (straight-line while the path is still being found); 0 without one.
  float remainingDistance() const;
  Vec3 velocity() const;
  // The agent's position on the mesh.
  Vec3 nextPosition() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct NavMeshImpl;
  int crowdIndex_ = -1;
  bool hasDestination_ = false;
  bool arrived_ = false;
  bool stopped_ = false;
  Vec3 destination_{0, 0, 0};
  uint64_t writtenVersion_ = ~0ull;
  float appliedSpeed_ = -1, appliedAccel_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
  bool registered_ = false;
};

}  // namespace hc
