/*
 * Keeps a Detour mesh, its query and a crowd together, and moves scene objects by what the crowd
 * computes. A mesh arrives either through Build, at once, or through Prepare while a scene loads
 * and AdoptPrepared when it becomes active; both ways end in Install, which needs Free to have run
 * first. Install makes a new query and crowd and places the registered agents again. On each fixed
 * step Update takes in changes made by code, steps the crowd and writes the results back to the
 * objects. Path and sampling calls go through Nearest, which ties a world point to a polygon.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/log.h"
#include "platform/nav/nav_internal.h"

namespace hc {

namespace {
// Within this of the mesh an agent counts as standing on it.
const Vec3 kOnMeshExtents{1.0f, 2.0f, 1.0f};
// Destinations off the mesh (the hero in the air) are taken down to the mesh below them.
const Vec3 kDestinationExtents{5.0f, 50.0f, 5.0f};
// Moves of an agent's object by code shorter than this slide the agent over the mesh; longer ones warp it.
constexpr float kWarpDistance = 1.0f;

// Detour takes its random source as a plain function without a context argument, so
// RandomPointAround passes the world's source through this pointer for the length of one call.
Random* gRandom = nullptr;
// Detour expects values from 0 up to but not including 1, hence the cap.
float NextRandom() { return std::min(gRandom ? gRandom->Value() : 0.5f, 0.99999f); }

Vec3 V(const float* p) { return Vec3(p[0], p[1], p[2]); }
}  // namespace

// Frees the staged mesh, so a caller that hands the mesh on must set `prepared` to null first.
// preparedTiles keeps its old value, which is read only together with a prepared mesh.
void NavMeshImpl::DropPrepared() {
  dtFreeNavMesh(prepared);
  prepared = nullptr;
  preparedScene.clear();
  preparedKey = 0;
  preparedBaked = false;
  preparedKeepsMesh = false;
}

// The agents' indices point into the crowd being freed, so they are cleared here; their
// destinations stay, which lets Install send them on their way again. With keepMesh the mesh keeps
// its tile count, key and baked flag, but `built` is false until Install has run.
void NavMeshImpl::Free(bool keepMesh) {
  for (NavMeshAgent* a : agents) a->crowdIndex_ = -1;
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  crowd = nullptr;
  query = nullptr;
  built = false;
  if (keepMesh) return;
  dtFreeNavMesh(mesh);
  mesh = nullptr;
  tiles = 0;
  meshKey = 0;
  meshBaked = false;
}

bool NavMeshImpl::Build() {
  Free();
  // Set before the outcome is known: a scene with nothing walkable would otherwise be built again
  // on every frame by BeginFrame.
  attempted = true;
  builtScene = world.activeSceneName();
  NavInputs in = GatherNavInputs(world, settings);
  size_t count = 0;
  dtNavMesh* m = BuildNavMesh(in, settings, count, false);
  return Install(m, count, in.key, false);
}

// Takes ownership of the mesh and overwrites the query and crowd pointers, so the old ones must be
// freed already. A null mesh leaves the service unbuilt and returns false.
bool NavMeshImpl::Install(dtNavMesh* built_, size_t tileCount, uint64_t key, bool baked) {
  mesh = built_;
  tiles = tileCount;
  meshKey = key;
  meshBaked = baked;
  if (!mesh) {
    tiles = 0;
    meshKey = 0;
    meshBaked = false;
    return false;
  }
  query = dtAllocNavMeshQuery();
  // 4096 is the number of search nodes the query may use, which bounds how far one path search can
  // spread.
  query->init(mesh, 4096);
  crowd = dtAllocCrowd();
  crowd->init(settings.maxAgents, settings.maxAgentRadius, mesh);
  // Cheap avoidance: a city crowd needs many agents more than fine steering.
  dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
  oa.velBias = 0.5f;
  oa.adaptiveDivs = 5;
  oa.adaptiveRings = 2;
  oa.adaptiveDepth = 1;
  // Goes back into profile 0, the one ParamsOf selects for every agent.
  crowd->setObstacleAvoidanceParams(0, &oa);
  // Any polygon with at least one flag set passes. This filter serves the direct queries here; the
  // crowd's own path searches use its filter 0.
  filter.setIncludeFlags(0xffff);
  filter.setExcludeFlags(0);
  // Must come before the loop, because Place refuses while this is false.
  built = true;
  for (NavMeshAgent* a : agents) {
    Vec3 want = a->hasDestination_ ? a->destination_ : Vec3(0);
    bool had = a->hasDestination_;
    // An object stands baseOffset above the mesh, so the offset comes off before the search. Only
    // an agent still on its way gets its destination back, and SetDestination fits that point to
    // the new mesh.
    if (Place(*a, a->object().position() - Vec3(0, a->baseOffset, 0)) && had && !a->arrived_) SetDestination(*a, want);
  }
  return true;
}

bool NavMeshImpl::Nearest(const Vec3& p, const Vec3& ext, dtPolyRef& ref, Vec3& out) const {
  if (!query) return false;
  float pt[3];
  ref = 0;
  // A search that finds no polygon in the box still reports success, with a zero reference, so
  // both are checked.
  if (dtStatusFailed(query->findNearestPoly(&p.x, &ext.x, &filter, &ref, pt)) || !ref) return false;
  out = V(pt);
  return true;
}

dtCrowdAgentParams NavMeshImpl::ParamsOf(const NavMeshAgent& a) const {
  dtCrowdAgentParams p{};
  // The crowd was initialised for agents up to maxAgentRadius, so larger ones are cut down to it.
  // The ranges below follow the cut radius: 0.5 gives 4 and 15, while 5 under a limit of 3 gives
  // 24 and 90.
  p.radius = std::clamp(a.radius, 0.05f, settings.maxAgentRadius);
  p.height = std::max(a.height, 0.1f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  p.collisionQueryRange = p.radius * 8;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

// An agent registered before there is a mesh just waits in the list until Install places it.
void NavMeshImpl::Register(NavMeshAgent* a) {
  if (a->registered_) return;
  a->registered_ = true;
  agents.push_back(a);
  if (built) Place(*a, a->object().position() - Vec3(0, a->baseOffset, 0));
}

// The list holds raw pointers, so an agent has to be unregistered before it is destroyed.
void NavMeshImpl::Unregister(NavMeshAgent* a) {
  if (!a->registered_) return;
  RemoveFromCrowd(*a);
  a->registered_ = false;
  agents.erase(std::remove(agents.begin(), agents.end(), a), agents.end());
}

void NavMeshImpl::RemoveFromCrowd(NavMeshAgent& a) {
  if (crowd && a.crowdIndex_ >= 0) crowd->removeAgent(a.crowdIndex_);
  // The crowd reuses freed slots, so an old index could come to mean another agent.
  a.crowdIndex_ = -1;
}

// Leaves the crowd first, so after a failure the agent is off the mesh with index -1. Its
// destination fields are untouched, but the new crowd entry has no target: callers that want the
// walk to go on call SetDestination afterwards.
bool NavMeshImpl::Place(NavMeshAgent& a, const Vec3& p) {
  RemoveFromCrowd(a);
  dtPolyRef ref;
  Vec3 on;
  if (!built || !Nearest(p, kOnMeshExtents, ref, on)) return false;
  dtCrowdAgentParams params = ParamsOf(a);
  int idx = crowd->addAgent(&on.x, &params);
  if (idx < 0) {
    log::Warning("navigation: the crowd is full ({} agents); \"{}\" is not placed", settings.maxAgents,
                 a.object().name());
    return false;
  }
  a.crowdIndex_ = idx;
  // The raw fields are remembered, not the clamped ones. Otherwise a radius above the limit would
  // look changed on every step in Update.
  a.appliedSpeed_ = a.speed;
  a.appliedAccel_ = a.acceleration;
  a.appliedRadius_ = a.radius;
  a.appliedHeight_ = a.height;
  if (a.updatePosition) {
    Vec3 target = on + Vec3(0, a.baseOffset, 0);
    if (glm::length(a.object().position() - target) > 1e-4f) a.object().SetPosition(target);
  }
  // Read after SetPosition, so that Update does not take this move for one made by code.
  a.writtenVersion_ = a.object().transformVersion();
  return true;
}

// On failure the earlier destination stays in force. A stopped agent only records the point; the
// crowd is not asked to move it.
bool NavMeshImpl::SetDestination(NavMeshAgent& a, const Vec3& target) {
  if (a.crowdIndex_ < 0) return false;
  dtPolyRef ref;
  Vec3 on;
  if (!Nearest(target, kDestinationExtents, ref, on)) return false;
  a.destination_ = on;
  a.hasDestination_ = true;
  a.arrived_ = false;
  if (!a.stopped_) crowd->requestMoveTarget(a.crowdIndex_, ref, &on.x);
  return true;
}

// For an agent at (0,0,0) with corners (3,0,0) and (3,0,4) the sum is 3 + 4 = 7. If the last
// corner is not the path's end and the destination is (3,0,10), the straight 6 left is added,
// giving 13.
float NavMeshImpl::RemainingDistance(const NavMeshAgent& a) const {
  const dtCrowdAgent* ca = CrowdAgent(a);
  if (!ca) return kInfinity;
  if (!a.hasDestination_) return 0;
  Vec3 pos = V(ca->npos);
  if (a.arrived_ || ca->targetState != DT_CROWDAGENT_TARGET_VALID || ca->ncorners == 0)
    return glm::length(a.destination_ - pos);
  float d = 0;
  Vec3 prev = pos;
  for (int i = 0; i < ca->ncorners; ++i) {
    Vec3 c = V(&ca->cornerVerts[i * 3]);
    d += glm::length(c - prev);
    prev = c;
  }
  // The crowd keeps just the next few corners, so on a long path the rest is estimated as a
  // straight line and can come out too short.
  if (!(ca->cornerFlags[ca->ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::length(a.destination_ - prev);
  return d;
}

void NavMeshImpl::Update(float dt) {
  if (!built) return;
  for (size_t i = 0; i < agents.size(); ++i) {
    NavMeshAgent& a = *agents[i];
    SceneObject& o = a.object();
    if (o.transformVersion() != a.writtenVersion_) {
      // Moved by code: slide over the mesh for a short move, warp for a long one.
      Vec3 p = o.position() - Vec3(0, a.baseOffset, 0);
      dtCrowdAgent* ca = a.crowdIndex_ >= 0 ? crowd->getEditableAgent(a.crowdIndex_) : nullptr;
      // The object is still where the agent is, so only the version is taken over and the path
      // stays.
      if (ca && glm::length(p - V(ca->npos)) < 1e-3f) {
        a.writtenVersion_ = o.transformVersion();
      } else if (ca && glm::length(p - V(ca->npos)) < kWarpDistance && ca->state == DT_CROWDAGENT_STATE_WALKING) {
        // The corridor slides along the mesh and may stop short of p at a border. Copying its
        // position back keeps the agent and its corridor in agreement, and the path survives.
        ca->corridor.movePosition(&p.x, query, &filter);
        dtVcopy(ca->npos, ca->corridor.getPos());
        a.writtenVersion_ = o.transformVersion();
      } else {
        Vec3 want = a.destination_;
        bool had = a.hasDestination_ && !a.arrived_;
        if (Place(a, p) && had) SetDestination(a, want);
        // Recorded even when Place fails, so an object away from the mesh is tried again only
        // after it moves again.
        a.writtenVersion_ = o.transformVersion();
      }
    }
    if (a.crowdIndex_ >= 0 && (a.speed != a.appliedSpeed_ || a.acceleration != a.appliedAccel_ ||
                               a.radius != a.appliedRadius_ || a.height != a.appliedHeight_)) {
      dtCrowdAgentParams params = ParamsOf(a);
      crowd->updateAgentParameters(a.crowdIndex_, &params);
      a.appliedSpeed_ = a.speed;
      a.appliedAccel_ = a.acceleration;
      a.appliedRadius_ = a.radius;
      a.appliedHeight_ = a.height;
    }
  }
  if (dt > 0) crowd->update(dt, nullptr);
  for (size_t i = 0; i < agents.size(); ++i) {
    NavMeshAgent& a = *agents[i];
    const dtCrowdAgent* ca = CrowdAgent(a);
    if (!ca) continue;
    // Waiting for a valid target keeps the straight-line distance, used while a path is being
    // found, from counting as arrival. The floor of 0.05 lets an agent with stoppingDistance 0
    // arrive at all.
    if (a.hasDestination_ && !a.arrived_ && !a.stopped_ && ca->targetState == DT_CROWDAGENT_TARGET_VALID &&
        RemainingDistance(a) <= std::max(a.stoppingDistance, 0.05f)) {
      crowd->resetMoveTarget(a.crowdIndex_);
      a.arrived_ = true;
    }
    SceneObject& o = a.object();
    Vec3 vel = V(ca->vel);
    if (a.updatePosition) {
      Vec3 p = V(ca->npos) + Vec3(0, a.baseOffset, 0);
      if (glm::length(p - o.position()) > 1e-5f) o.SetPosition(p);
    }
    if (a.updateRotation && dt > 0) {
      Vec3 flat(vel.x, 0, vel.z);
      // At a near standstill the direction means little, and a zero vector cannot be normalised,
      // so the object keeps its facing.
      if (glm::length(flat) > 0.1f) {
        Quat want = LookRotation(glm::normalize(flat));
        Quat have = o.rotation();
        float angle = AngleBetween(have, want);
        float step = a.angularSpeed * dt;
        // At 120 degrees per second and dt 0.02 the step is 2.4 degrees: a 90 degree turn advances
        // by 2.4/90 of the way, and one of 2 degrees is finished at once.
        if (angle > 1e-3f) o.SetRotation(angle <= step ? want : glm::slerp(have, want, step / angle));
      }
    }
    // Taken after both writes, or the next step would treat the crowd's own movement as a move by
    // code.
    a.writtenVersion_ = o.transformVersion();
  }
}

// --- NavMesh ---

NavMesh::NavMesh(World& world) : impl_(std::make_unique<NavMeshImpl>(world)) {}
// Defined here because the header only declares NavMeshImpl, and unique_ptr needs the full type to
// delete it.
NavMesh::~NavMesh() = default;

NavMeshSettings& NavMesh::settings() { return impl_->settings; }
bool NavMesh::Build() { return impl_->Build(); }

// Sources are applied in the order they are found, so a later one wins where two write the same
// field; fields no source writes keep their value.
void ApplyNavMeshSettingsSources(World& world, NavMeshSettings& s) {
  for (SceneObject* root : world.roots())
    for (Behaviour* b : root->GetBehavioursInChildren<Behaviour>(true))
      if (const auto* source = dynamic_cast<const NavMeshSettingsSource*>(b)) source->ApplyTo(s);
}

namespace {
bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  out.resize(size_t(in.tellg()));
  in.seekg(0);
  in.read(out.data(), std::streamsize(out.size()));
  return bool(in);
}
}  // namespace

void NavMesh::Prepare(World& staged, const std::string& scene, const std::string& bakedFile) {
  NavMeshImpl& m = *impl_;
  m.DropPrepared();
  // Comes before the gathering because the settings are part of the key. They change at once,
  // while the installed mesh stays in use until AdoptPrepared.
  ApplyNavMeshSettingsSources(staged, m.settings);
  NavInputs in = GatherNavInputs(staged, m.settings);
  m.preparedKey = in.key;
  m.preparedScene = scene;
  // The same scene again (the siege's next round): its mesh is the one installed.
  if (m.mesh && m.meshKey == in.key) {
    m.preparedKeepsMesh = true;
    m.preparedTiles = m.tiles;
    m.preparedBaked = m.meshBaked;
    return;
  }
  std::string bytes;
  // A file that cannot be read leads to a build without a warning; one that was read but rejected
  // is logged with the reason.
  if (!bakedFile.empty() && ReadWhole(bakedFile, bytes)) {
    std::string why;
    m.prepared = ReadNavMeshTiles(bytes, in.key, m.preparedTiles, why);
    if (m.prepared) {
      m.preparedBaked = true;
      return;
    }
    log::Warning("{}: {}; the navigation mesh is built instead (run the scene's generator again)", bakedFile, why);
  }
  m.prepared = BuildNavMesh(in, m.settings, m.preparedTiles, true);
  // Without a mesh the name is cleared, and AdoptPrepared then leaves the scene to BeginFrame.
  if (!m.prepared) m.preparedScene.clear();
}

bool NavMesh::AdoptPrepared(const std::string& scene) {
  NavMeshImpl& m = *impl_;
  // The key is compared again because a Build since Prepare may have replaced the mesh that was to
  // be kept.
  if (m.preparedKeepsMesh && m.preparedScene == scene && m.mesh && m.meshKey == m.preparedKey) {
    m.Free(true);
    m.attempted = true;
    m.builtScene = scene;
    dtNavMesh* kept = m.mesh;
    size_t tiles = m.tiles;
    uint64_t key = m.meshKey;
    bool baked = m.meshBaked;
    m.DropPrepared();
    return m.Install(kept, tiles, key, baked);
  }
  if (!impl_->prepared || impl_->preparedScene != scene) {
    // The old scene's mesh went with its objects; agents that come later get one built then.
    impl_->DropPrepared();
    impl_->Free();
    // Makes BeginFrame build on the first frame that has agents.
    impl_->attempted = false;
    return false;
  }
  impl_->Free();
  impl_->attempted = true;
  impl_->builtScene = scene;
  dtNavMesh* mesh = m.prepared;
  size_t tiles = m.preparedTiles;
  uint64_t key = m.preparedKey;
  bool baked = m.preparedBaked;
  // Ownership passes to the local pointer; DropPrepared would otherwise free the mesh about to be
  // installed.
  m.prepared = nullptr;
  m.DropPrepared();
  return m.Install(mesh, tiles, key, baked);
}
bool NavMesh::baked() const { return impl_->meshBaked; }
std::string NavMesh::BakedBytes() const {
  return impl_->mesh ? WriteNavMeshTiles(*impl_->mesh, impl_->meshKey) : std::string();
}
bool NavMesh::built() const { return impl_->built; }
size_t NavMesh::tileCount() const { return impl_->tiles; }

size_t NavMesh::polygonCount() const {
  if (!impl_->mesh) return 0;
  size_t n = 0;
  const dtNavMesh* m = impl_->mesh;
  // This counts tile slots, and an unused slot has no header.
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += size_t(t->header->polyCount);
  return n;
}

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& p, float maxDistance) const {
  dtPolyRef ref;
  Vec3 out;
  if (!impl_->Nearest(p, Vec3(maxDistance), ref, out)) return std::nullopt;
  // The search covers a box, so its corners reach too far: with maxDistance 2, a point off by 1.5
  // in both x and z is 2.12 away and is refused.
  if (glm::length(out - p) > maxDistance) return std::nullopt;
  return out;
}

std::vector<Vec3> NavMesh::FindPath(const Vec3& from, const Vec3& to, bool* complete) const {
  std::vector<Vec3> out;
  if (complete) *complete = false;
  dtPolyRef a, b;
  Vec3 pa, pb;
  if (!impl_->Nearest(from, kOnMeshExtents, a, pa) || !impl_->Nearest(to, kDestinationExtents, b, pb)) return out;
  static constexpr int kMaxPolys = 1024;
  std::vector<dtPolyRef> polys(kMaxPolys);
  int n = 0;
  impl_->query->findPath(a, b, &pa.x, &pb.x, &impl_->filter, polys.data(), &n, kMaxPolys);
  if (n == 0) return out;
  Vec3 end = pb;
  // When the target cannot be reached, the polygons end at the nearest one found. The end point is
  // moved onto that polygon so the corners stay within them, and `complete` comes out false.
  if (polys[n - 1] != b) impl_->query->closestPointOnPoly(polys[n - 1], &pb.x, &end.x, nullptr);
  std::vector<float> pts(kMaxPolys * 3);
  int np = 0;
  impl_->query->findStraightPath(&pa.x, &end.x, polys.data(), n, pts.data(), nullptr, nullptr, &np, kMaxPolys);
  for (int i = 0; i < np; ++i) out.push_back(V(&pts[i * 3]));
  if (complete) *complete = polys[n - 1] == b;
  return out;
}

std::optional<Vec3> NavMesh::RandomPointAround(const Vec3& center, float radius) {
  dtPolyRef start;
  Vec3 on;
  if (!impl_->Nearest(center, kOnMeshExtents, start, on)) return std::nullopt;
  gRandom = &impl_->world.random();
  dtPolyRef ref = 0;
  float pt[3];
  // Detour picks among the polygons the circle touches, so the point can lie somewhat beyond the
  // radius.
  dtStatus st = impl_->query->findRandomPointAroundCircle(start, &on.x, radius, &impl_->filter, NextRandom, &ref, pt);
  gRandom = nullptr;
  if (dtStatusFailed(st) || !ref) return std::nullopt;
  return V(pt);
}

void NavMesh::AppendDebugLines(std::vector<DebugLine>& out) const {
  const dtNavMesh* m = impl_->mesh;
  if (!m) return;
  const Color edge{0.2f, 0.8f, 1.0f, 1}, border{0.1f, 0.3f, 1.0f, 1};
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t || !t->header) continue;
    for (int p = 0; p < t->header->polyCount; ++p) {
      const dtPoly& poly = t->polys[p];
      for (int e = 0; e < poly.vertCount; ++e) {
        // Neighbours are stored as index + 1, with 0 for none. If polygons 3 and 7 share an edge,
        // 3 holds 8 and draws it, while 7 holds 4 and skips it. Edges linked to another tile are
        // drawn from both sides.
        bool outer = poly.neis[e] == 0;
        // Inner edges are shared by two polygons: draw each once.
        if (!outer && !(poly.neis[e] & DT_EXT_LINK) && poly.neis[e] - 1 < p) continue;
        const float* a = &t->verts[poly.verts[e] * 3];
        const float* b = &t->verts[poly.verts[(e + 1) % poly.vertCount] * 3];
        out.push_back({V(a) + Vec3(0, 0.05f, 0), V(b) + Vec3(0, 0.05f, 0), outer ? border : edge});
      }
    }
  }
}

void NavMesh::BeginFrame() {
  // A newly loaded scene gets its mesh before its behaviours start.
  if (impl_->agents.empty()) return;
  if (!impl_->attempted || impl_->builtScene != impl_->world.activeSceneName()) impl_->Build();
}

// Agents walk on the fixed step, so the frame rate does not change where they go.
void NavMesh::FixedStep(float dt) { impl_->Update(dt); }

}  // namespace hc
