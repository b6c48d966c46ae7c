#pragma once
// Detour-side state of the navigation service, shared by the navigation sources only.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <string>
#include <vector>

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

namespace hc {

// Builds a tiled navigation mesh from the world's static colliders (see nav_mesh.h for which count).
// Null when nothing is walkable; `tiles` receives the number of tiles that got polygons.
// `quiet` leaves out the warning for a world with nothing walkable.
dtNavMesh* BuildNavMeshFromWorld(World& world, const NavMeshSettings& s, size_t& tiles, bool quiet);

struct NavMeshImpl {
  explicit NavMeshImpl(World& w) : world(w) {}
  ~NavMeshImpl() {
    Free();
    DropPrepared();
  }

  World& world;
  NavMeshSettings settings;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  std::vector<NavMeshAgent*> agents;
  bool built = false;
  bool attempted = false;
  std::string builtScene;
  size_t tiles = 0;

  // A mesh built while its scene was loading, taken on when the scene becomes active.
  dtNavMesh* prepared = nullptr;
  size_t preparedTiles = 0;
  std::string preparedScene;

  void Free();
  void DropPrepared();
  bool Build();
  bool Install(dtNavMesh* mesh, size_t tiles);
  void Register(NavMeshAgent* a);
  void Unregister(NavMeshAgent* a);
  bool Place(NavMeshAgent& a, const Vec3& p);
  void RemoveFromCrowd(NavMeshAgent& a);
  dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) const;
  bool SetDestination(NavMeshAgent& a, const Vec3& target);
  void Update(float dt);
  float RemainingDistance(const NavMeshAgent& a) const;
  const dtCrowdAgent* CrowdAgent(const NavMeshAgent& a) const {
    return crowd && a.crowdIndex_ >= 0 ? crowd->getAgent(a.crowdIndex_) : nullptr;
  }
  bool Nearest(const Vec3& p, const Vec3& halfExtents, dtPolyRef& ref, Vec3& out) const;
};

}  // namespace hc
