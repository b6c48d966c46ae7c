// Turning the scene's static colliders into a tiled Recast/Detour navigation mesh.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/nav/nav_internal.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"

namespace hc {

namespace {

// Gathers the world's unmoving colliders as world-space triangles, marks each as walkable or
// obstacle, and cuts the walkable area into square tiles that Recast turns into polygons and
// Detour joins into one mesh. Gathering and building are separate steps linked by NavInputs, whose
// key identifies the geometry and settings, so a bake can store that key beside the tiles. Each
// tile is built on its own from the items that touch it, and a tile that yields nothing is simply
// left out. The flag below marks the polygons that can be walked on.
constexpr unsigned short kWalkFlag = 1;

using Item = NavInputItem;

// Triangles of a collider in world space with outward faces (Recast reads a face as walkable when its
// winding makes it face up).
void Triangulate(const Collider& c, Item& item) {
  const SceneObject& o = c.object();
  ColliderShape s = c.shape();
  // Sizes use the absolute scale so a mirrored object keeps positive extents, while the centre
  // offset below keeps the sign and moves to the mirrored side.
  Vec3 scale = glm::abs(o.lossyScale());
  Quat rot = o.rotation();
  Vec3 center = o.position() + rot * (s.center * o.lossyScale());
  std::vector<Vec3> pts;
  std::vector<int> tris;
  if (s.kind == ColliderShape::Kind::Box) {
    Vec3 he = s.halfExtents * scale;
    // The bits of i choose the corner: bit 0 is x, bit 1 is y, bit 2 is z, so corner 5 is (+x, -y,
    // +z). The face table relies on this numbering.
    for (int i = 0; i < 8; ++i)
      pts.push_back(center + rot * Vec3(i & 1 ? he.x : -he.x, i & 2 ? he.y : -he.y, i & 4 ? he.z : -he.z));
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (auto& f : faces) {
      tris.insert(tris.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    }
  } else {
    // Spheres and capsules: a coarse ring mesh, the capsule's halves pulled apart along its axis.
    int axis = s.kind == ColliderShape::Kind::Capsule ? std::clamp(s.axis, 0, 2) : 1;
    float r = s.radius * (s.kind == ColliderShape::Kind::Sphere
                              ? std::max({scale.x, scale.y, scale.z})
                              : std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]));
    // Half the straight part between the caps: height 2 and radius 0.5 at scale 1 give 0.5. A
    // capsule shorter than its own diameter gives 0 and becomes a sphere.
    float half = s.kind == ColliderShape::Kind::Capsule ? std::max(s.height * scale[axis] * 0.5f - r, 0.0f) : 0.0f;
    Vec3 ax(0), u(0), v(0);
    ax[axis] = 1;
    u[(axis + 1) % 3] = 1;
    v[(axis + 2) % 3] = 1;
    const int rings = 6, segs = 8;
    for (int i = 0; i <= rings; ++i) {
      float phi = 3.14159265f * i / rings;  // from the top pole down
      // Rows 0 to 3 move up by half and rows 4 to 6 move down, so the band between rows 3 and 4
      // stretches along the capsule's straight side.
      float offset = i <= rings / 2 ? half : -half;
      for (int j = 0; j < segs; ++j) {
        float th = 6.2831853f * j / segs;
        Vec3 local = ax * (std::cos(phi) * r + offset) + (u * std::cos(th) + v * std::sin(th)) * (std::sin(phi) * r);
        pts.push_back(center + rot * local);
      }
    }
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segs; ++j) {
        int a = i * segs + j, b = i * segs + (j + 1) % segs, c2 = (i + 1) * segs + j, d = (i + 1) * segs + (j + 1) % segs;
        tris.insert(tris.end(), {a, b, d, a, d, c2});
      }
  }
  // Orient every face outwards from the shape's centre.
  for (size_t t = 0; t < tris.size(); t += 3) {
    Vec3 a = pts[tris[t]], b = pts[tris[t + 1]], d = pts[tris[t + 2]];
    Vec3 n = glm::cross(b - a, d - a);
    // The faces above are listed without regard to winding. These shapes are convex around their
    // centre, so a normal pointing towards the centre means the winding is reversed, and swapping
    // two corners turns it round.
    if (glm::dot(n, (a + b + d) / 3.0f - center) < 0) std::swap(tris[t + 1], tris[t + 2]);
  }
  item.mn = item.mx = pts[0];
  for (const Vec3& p : pts) {
    item.verts.insert(item.verts.end(), {p.x, p.y, p.z});
    item.mn = glm::min(item.mn, p);
    item.mx = glm::max(item.mx, p);
  }
  item.tris = std::move(tris);
}

// Convex hull of the points projected on the ground plane (monotone chain).
std::vector<float> Footprint(const std::vector<float>& verts, float y) {
  // Sorts by x, then z, and builds one side of the hull forwards and the other backwards. Points
  // that do not turn the outline the right way are popped, including duplicates and those on a
  // straight edge: an upright box's eight corners project to four pairs and leave four points. At
  // least one vertex is needed, which Triangulate provides.
  std::vector<Vec2> p;
  for (size_t i = 0; i < verts.size(); i += 3) p.push_back({verts[i], verts[i + 2]});
  std::sort(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The backward pass ends on the starting point again, so the last entry is dropped.
  h.resize(k > 1 ? k - 1 : k);
  std::vector<float> out;
  for (const Vec2& q : h) out.insert(out.end(), {q.x, y, q.y});
  return out;
}

// The mesh does not follow moving things, so whatever has a rigidbody, is moved by code or belongs
// to a character or agent is left out; otherwise it would leave a fixed obstacle where it happened
// to stand.
bool CountsForNavigation(const Collider& c) {
  if (!c.enabled() || c.isTrigger || c.navArea == NavArea::Ignore) return false;
  if (dynamic_cast<const CharacterController*>(&c)) return false;
  if (c.attachedRigidbody() || c.movedByCode()) return false;
  if (c.object().GetBehaviourInParent<NavMeshAgent>()) return false;
  return true;
}

struct TileBuilder {
  const NavMeshSettings& s;
  const std::vector<Item>& items;
  Vec3 bmin, bmax;
  rcContext ctx{false};

  // Returns tile data the caller owns, allocated by Detour, or null both when the tile has nothing
  // to walk on and when a step fails. size is meaningful only with non-null data.
  unsigned char* Build(int tx, int tz, int& size) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent: height and radius up, climb down. A radius of 0.5 with
    // cells of 0.2 takes 3 cells, not 2.5.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // The tile is voxelised with a margin on each side, so erosion and region building see the
    // geometry just past its edge and neighbouring tiles agree there. A radius of 3 cells gives a
    // border of 6, and a 64-cell tile a grid of 76.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    float tw = cfg.tileSize * cfg.cs;
    cfg.bmin[0] = bmin.x + tx * tw - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = bmin.y;
    cfg.bmin[2] = bmin.z + tz * tw - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = bmin.x + (tx + 1) * tw + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = bmax.y;
    cfg.bmax[2] = bmin.z + (tz + 1) * tw + cfg.borderSize * cfg.cs;

    std::vector<const Item*> here;
    bool anyWalkable = false;
    for (const Item& it : items) {
      if (it.mx.x < cfg.bmin[0] || it.mn.x > cfg.bmax[0] || it.mx.z < cfg.bmin[2] || it.mn.z > cfg.bmax[2]) continue;
      here.push_back(&it);
      anyWalkable |= it.walkable;
    }
    // Obstacles alone can give no polygons, so such a tile stops before anything is allocated.
    if (!anyWalkable) return nullptr;

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    unsigned char* data = nullptr;
    // Every exit from here on goes through this, which frees the working structures. data is
    // captured by reference: still null on an early exit, the finished tile at the end.
    auto done = [&] {
      rcFreeHeightField(solid);
      rcFreeCompactHeightfield(chf);
      rcFreeContourSet(cset);
      rcFreePolyMesh(pmesh);
      rcFreePolyMeshDetail(dmesh);
      return data;
    };
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return done();
    std::vector<unsigned char> areas;
    for (const Item* it : here) {
      int nt = int(it->tris.size() / 3);
      // Triangles start as unwalkable. Obstacles stay so but are still rasterised, which lets them
      // block the space they fill.
      areas.assign(nt, RC_NULL_AREA);
      if (it->walkable)
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, it->verts.data(), int(it->verts.size() / 3),
                                it->tris.data(), nt, areas.data());
      rcRasterizeTriangles(&ctx, it->verts.data(), int(it->verts.size() / 3), it->tris.data(), areas.data(), nt,
                           *solid, cfg.walkableClimb);
    }
    // The order matters: low obstacles within climbing height are made walkable first, then ledges
    // and places too low for the agent are cleared, so the later filters also judge what the first
    // one opened up.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return done();
    // Obstacles are solid: the ground under a building is not walkable, whatever lies inside it.
    for (const Item* it : here)
      if (!it->walkable && it->hull.size() >= 9)
        rcMarkConvexPolyArea(&ctx, it->hull.data(), int(it->hull.size() / 3), it->mn.y - s.agentMaxClimb, it->mx.y,
                             RC_NULL_AREA, *chf);
    // Erosion follows the clearing of obstacle footprints, so the agent's radius is kept from
    // their outlines as well.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return done();
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return done();
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return done();
    if (cset->nconts == 0) return done();
    if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return done();
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
      return done();
    // Detour's vertex indices are 16 bits wide, so a tile with this many vertices cannot be
    // stored.
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) return done();
    for (int i = 0; i < pmesh->npolys; ++i)
      pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    // Detour's second tile coordinate runs along world z.
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &data, &size)) data = nullptr;
    return done();
  }
};

// Smallest r with 2^r at least v: 20 gives 5, and 0 or 1 gives 0. v must not exceed 2^31, the
// largest power the shift can reach.
int Log2Ceil(unsigned v) {
  int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

}  // namespace

NavInputs GatherNavInputs(World& world, const NavMeshSettings& s) {
  NavInputs in;
  for (Collider* c : world.FindObjectsOfType<Collider>()) {
    if (!CountsForNavigation(*c)) continue;
    Item it;
    Triangulate(*c, it);
    // An explicit area wins and the layer decides only for Auto. Whatever is not walkable becomes
    // an obstacle, with a hull for clearing the ground under it.
    it.walkable = c->navArea == NavArea::Walkable ||
                  (c->navArea == NavArea::Auto && (s.walkableLayers & LayerBit(c->object().layer())));
    if (!it.walkable) it.hull = Footprint(it.verts, it.mn.y);
    in.items.push_back(std::move(it));
  }
  // Taken last, since it covers the full list of items.
  in.key = NavInputsKey(in.items, s);
  return in;
}

dtNavMesh* BuildNavMeshFromWorld(World& world, const NavMeshSettings& s, size_t& tiles, bool quiet) {
  return BuildNavMesh(GatherNavInputs(world, s), s, tiles, quiet);
}

// The caller owns the returned mesh. Null means no walkable geometry or a failed setup, but a mesh
// can also come back with tiles at 0, so the count is worth checking. quiet silences only the
// missing-geometry warning.
dtNavMesh* BuildNavMesh(const NavInputs& in, const NavMeshSettings& s, size_t& tiles, bool quiet) {
  tiles = 0;
  const std::vector<Item>& items = in.items;
  Vec3 bmin(1e30f), bmax(-1e30f);
  bool any = false;
  for (const Item& it : items)
    if (it.walkable) {
      bmin = glm::min(bmin, it.mn);
      bmax = glm::max(bmax, it.mx);
      any = true;
    }
  if (!any) {
    if (!quiet) log::Warning("navigation mesh: the scene has no walkable geometry");
    return nullptr;
  }
  // Room above the highest walkable surface for an agent, and for obstacles standing on the ground.
  bmax.y += s.agentHeight + 1;
  for (const Item& it : items)
    if (!it.walkable && it.mx.x >= bmin.x && it.mn.x <= bmax.x && it.mx.z >= bmin.z && it.mn.z <= bmax.z)
      bmax.y = std::max(bmax.y, std::min(it.mx.y, bmax.y + 50));
  // The mesh lies on voxel tops: starting the voxel grid just below a whole number of cells from the
  // ground keeps ground at whole cell heights (y = 0 in the city) from being raised by a cell.
  bmin.y = std::floor((bmin.y - 1) / s.cellHeight) * s.cellHeight + s.cellHeight * 0.01f;

  float tileWorld = s.tileSize * s.cellSize;
  int tw = std::max(1, int(std::ceil((bmax.x - bmin.x) / tileWorld)));
  int th = std::max(1, int(std::ceil((bmax.z - bmin.z) / tileWorld)));
  // Detour's 32-bit references share their bits between tile, polygon and a salt of at least 10,
  // leaving 22 for the first two. A 5 x 4 grid takes 5 tile bits (32 slots) and leaves 17 for
  // polygons; the cap of 14 keeps at least 8.
  int tileBits = std::min(Log2Ceil(unsigned(tw * th)), 14);
  int polyBits = 22 - tileBits;

  dtNavMeshParams params{};
  // Build places tile (x, z) from this same corner, so the two grids line up.
  params.orig[0] = bmin.x;
  params.orig[1] = bmin.y;
  params.orig[2] = bmin.z;
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    log::Error("navigation mesh: could not set up {} x {} tiles", tw, th);
    dtFreeNavMesh(mesh);
    return nullptr;
  }
  TileBuilder builder{s, items, bmin, bmax};
  for (int z = 0; z < th; ++z)
    for (int x = 0; x < tw; ++x) {
      int size = 0;
      unsigned char* data = builder.Build(x, z, size);
      if (!data) continue;
      if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        // A refused tile still belongs to this function; the rest of the mesh is kept without it.
        dtFree(data);
        continue;
      }
      ++tiles;
    }
  return mesh;
}

}  // namespace hc
