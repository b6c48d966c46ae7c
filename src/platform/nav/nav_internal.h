#pragma once
// Detour-side state of the navigation service, shared by the navigation sources only.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

namespace hc {

// One static collider as the mesh sees it: world-space triangles facing outwards.
struct NavInputItem {
  std::vector<float> verts;  // x, y, z
  std::vector<int> tris;
  bool walkable = false;
  Vec3 mn{0}, mx{0};
  std::vector<float> hull;  // the footprint of an obstacle, (x, y, z) per corner
};

// Everything a mesh is made from: the colliders that count, and a key that changes whenever they or the
// settings that shape the mesh do (so a baked mesh is known to be the one a build would give).
struct NavInputs {
  std::vector<NavInputItem> items;
  uint64_t key = 0;
};
NavInputs GatherNavInputs(World& world, const NavMeshSettings& s);
uint64_t NavInputsKey(const std::vector<NavInputItem>& items, const NavMeshSettings& s);

// Builds a tiled navigation mesh from the world's static colliders (see nav_mesh.h for which count).
// Null when nothing is walkable; `tiles` receives the number of tiles that got polygons.
// `quiet` leaves out the warning for a world with nothing walkable.
dtNavMesh* BuildNavMeshFromWorld(World& world, const NavMeshSettings& s, size_t& tiles, bool quiet);
dtNavMesh* BuildNavMesh(const NavInputs& in, const NavMeshSettings& s, size_t& tiles, bool quiet);

// A built mesh as bytes (its parameters and every tile's Detour data, in the order they were added, so
// reading them back gives the same tiles under the same polygon ids), and back. Reading gives null and
// says why in `why` when the bytes are not a mesh baked from inputs with `key`.
std::string WriteNavMeshTiles(const dtNavMesh& mesh, uint64_t key);
dtNavMesh* ReadNavMeshTiles(std::string_view bytes, uint64_t key, size_t& tiles, std::string& why);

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
  uint64_t meshKey = 0;  // the inputs' key of the mesh installed (0: unknown)
  bool meshBaked = false;

  // A mesh built while its scene was loading, taken on when the scene becomes active.
  dtNavMesh* prepared = nullptr;
  size_t preparedTiles = 0;
  std::string preparedScene;
  uint64_t preparedKey = 0;
  bool preparedBaked = false;
  bool preparedKeepsMesh = false;  // the staged scene's inputs are the installed mesh's: keep it

  // Frees the crowd and the query, and the mesh unless `keepMesh`.
  void Free(bool keepMesh = false);
  void DropPrepared();
  bool Build();
  bool Install(dtNavMesh* mesh, size_t tiles, uint64_t key, bool baked);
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
