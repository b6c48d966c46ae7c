#pragma once
// The navigation mesh of a world, built with Recast and walked with Detour and DetourCrowd; reached by
// world.Service<hc::NavMesh>() (or NavMesh::Of).
//
// How content marks walkable geometry: the mesh is made from the scene's static solid colliders (enabled,
// on active objects, without a rigid body, character mover or navigation agent, not triggers, never moved
// by code). A collider is walkable when its `navArea` is Walkable, or Auto with its object on one of the
// `walkableLayers` (by default layer 7, the game's ground and roads). Every other such collider is an
// obstacle: buildings are cut out of the mesh down to the ground beneath them, and the mesh keeps an agent
// radius away from them. `navArea` Ignore leaves a collider out. Surfaces steeper than `agentMaxSlope`
// are not walkable.
//
// The mesh of a scene is built while the scene loads (SceneManager calls Prepare on the staged objects,
// before they are activated, and AdoptPrepared as the scene becomes active), so agents find it at once
// and the first frame does not stall; a scene whose generator baked its mesh beside it has the tiles
// read instead of built (see BakeNavMesh below), and a scene loaded again keeps the mesh it has. Objects
// kept across loads are not part of that build; a scene that got no mesh that way is built at its first
// frame with agents, and Build() rebuilds at any time. Agents (NavMeshAgent) are moved by the crowd on each
// fixed step, after the behaviours' FixedUpdate and before the physics step (which then sees their
// colliders where they walked): the same game at any frame rate. Between fixed steps their objects stand
// still; the client interpolates.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/world.h"

namespace hc {

class NavMeshAgent;
struct NavMeshImpl;

struct NavMeshSettings {
  LayerMask walkableLayers = LayerBit(7);
  float cellSize = 0.4f;     // horizontal voxel size
  float cellHeight = 0.2f;   // vertical voxel size: ground at whole multiples of it (the city's y = 0) is
                             // matched exactly, other heights come out up to one cell higher
  float agentHeight = 2.0f;
  float agentRadius = 0.5f;  // clearance kept from obstacles
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45;  // degrees
  int tileSize = 64;         // cells per tile side
  int maxAgents = 1024;
  float maxAgentRadius = 3;  // the largest agent (a tank) the crowd must handle
};

// A scene's own mesh resolution: a behaviour of the scene that implements this is read from the staged
// objects before the scene's mesh is built under the loading bar, so a large scene can ask for a coarser
// grid than the default. The settings it gives stay until another scene changes them.
class NavMeshSettingsSource {
 public:
  virtual ~NavMeshSettingsSource() = default;
  // Writes its values into `s`; false (and a log line naming the object) when they cannot be used.
  virtual bool ApplyTo(NavMeshSettings& s) const = 0;
};

// Takes the settings of the world's NavMeshSettingsSource behaviours (inactive ones too) into `s`.
void ApplyNavMeshSettingsSources(World& world, NavMeshSettings& s);

// Baked meshes. A scene's generator may write its mesh beside the scene file (BakedNavMeshFile:
// "GameScene.json" -> "GameScene.navmesh"); the loader then reads the tiles instead of building them, as
// long as the file was baked from the same colliders and settings the scene has now (else it says so in
// the log and builds). BakeNavMesh gives the file's bytes for a staged scene (built with the default
// settings and the scene's own NavMeshSettingsSource), empty when nothing in it is walkable.
std::string BakeNavMesh(World& staged);
std::string BakedNavMeshFile(const std::string& sceneFile);

class NavMesh : public WorldSystem {
 public:
  explicit NavMesh(World& world);
  ~NavMesh() override;
  static NavMesh& Of(World& world) { return world.Service<NavMesh>(); }

  // Changes take effect at the next Build().
  NavMeshSettings& settings();

  // Builds from the world's static colliders now, replacing any earlier mesh; agents are placed again.
  // False (and a warning) when there is no walkable geometry.
  bool Build();
  bool built() const;
  // Makes the mesh of `scene` from its staged objects (a dormant world), kept until AdoptPrepared: the
  // mesh installed now when it was made from the same inputs (a scene loaded again), else the tiles baked
  // in `bakedFile` when there is one made from them, else a build.
  void Prepare(World& staged, const std::string& scene, const std::string& bakedFile = {});
  // Takes on the mesh prepared for `scene`, replacing the current one; false if none was.
  bool AdoptPrepared(const std::string& scene);
  size_t tileCount() const;
  // Whether the mesh installed was read from a baked file (or kept from one) rather than built.
  bool baked() const;
  // The installed mesh as a baked file holds it (empty without one): two meshes with the same bytes are
  // the same mesh, polygon ids included.
  std::string BakedBytes() const;
  size_t polygonCount() const;

  // The nearest point of the mesh within `maxDistance` (horizontally and vertically) of `p`.
  std::optional<Vec3> SamplePosition(const Vec3& p, float maxDistance) const;
  // A straight-line path (corner points, start and end included) from one point to another; empty if no
  // path. `complete` tells whether it reaches the end or stops at the nearest reachable point.
  std::vector<Vec3> FindPath(const Vec3& from, const Vec3& to, bool* complete = nullptr) const;
  // A random point of the mesh reachable from `center` and at most about `radius` from it, drawn from
  // the world's random source (so a run with the same seed picks the same points).
  std::optional<Vec3> RandomPointAround(const Vec3& center, float radius);

  // The mesh's polygon edges, for the client's debug view.
  void AppendDebugLines(std::vector<DebugLine>& out) const;

  void BeginFrame() override;
  void FixedStep(float dt) override;
  int Order() const override { return -150; }  // before the physics

 private:
  friend class NavMeshAgent;
  std::unique_ptr<NavMeshImpl> impl_;
};

}  // namespace hc
