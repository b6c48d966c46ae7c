// Baked navigation meshes: a scene's tiles written once by its generator and read back by Detour at load,
// instead of voxelising the scene every time it loads.
#include <DetourAlloc.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/content.h"
#include "platform/log.h"
#include "platform/nav/nav_internal.h"

namespace hc {

namespace {

// Moves on whenever the builder or the file's layout changes in a way the key does not see.
constexpr uint32_t kBakeVersion = 1;
constexpr char kMagic[8] = {'H', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};

// Every call folds into one running value, so the order of calls counts as much as the data. Value
// hashes an object's raw bytes, so give it only types without padding or pointers.
struct Hasher {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

// Copied to and from the file as raw memory, so the order and width of these fields are the file
// format, in the machine's own byte order. Changing them calls for a new kBakeVersion.
struct FileHeader {
  char magic[8];
  uint32_t version;
  uint32_t tileCount;
  uint64_t key;
  float orig[3];
  float tileWidth, tileHeight;
  int32_t maxTiles, maxPolys;
};

}  // namespace

// The same items in another order give another key. Bounds and hulls are left out because they are
// worked out from the vertices.
uint64_t NavInputsKey(const std::vector<NavInputItem>& items, const NavMeshSettings& s) {
  Hasher h;
  h.Value(kBakeVersion);
  // Only what shapes the mesh; the crowd's limits are taken at install.
  h.Value(s.walkableLayers);
  h.Value(s.cellSize);
  h.Value(s.cellHeight);
  h.Value(s.agentHeight);
  h.Value(s.agentRadius);
  h.Value(s.agentMaxClimb);
  h.Value(s.agentMaxSlope);
  h.Value(s.tileSize);
  // Each count goes in ahead of its data, so bytes cannot slide from one list into the next
  // unnoticed.
  h.Value(uint64_t(items.size()));
  for (const NavInputItem& it : items) {
    h.Value(it.walkable);
    h.Value(uint64_t(it.verts.size()));
    h.Bytes(it.verts.data(), it.verts.size() * sizeof(float));
    h.Value(uint64_t(it.tris.size()));
    h.Bytes(it.tris.data(), it.tris.size() * sizeof(int));
  }
  return h.h;
}

std::string WriteNavMeshTiles(const dtNavMesh& mesh, uint64_t key) {
  FileHeader head{};
  std::memcpy(head.magic, kMagic, sizeof kMagic);
  head.version = kBakeVersion;
  head.key = key;
  const dtNavMeshParams* p = mesh.getParams();
  std::memcpy(head.orig, p->orig, sizeof head.orig);
  head.tileWidth = p->tileWidth;
  head.tileHeight = p->tileHeight;
  head.maxTiles = p->maxTiles;
  head.maxPolys = p->maxPolys;
  std::string tiles;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh.getTile(i);
    // Slots of the mesh's tile table that hold no tile are skipped, so tileCount is the number
    // written, not the table's size.
    if (!t || !t->header || !t->data) continue;
    uint32_t size = uint32_t(t->dataSize);
    tiles.append(reinterpret_cast<const char*>(&size), sizeof size);
    tiles.append(reinterpret_cast<const char*>(t->data), size_t(t->dataSize));
    ++head.tileCount;
  }
  std::string out(reinterpret_cast<const char*>(&head), sizeof head);
  return out + tiles;
}

// Returns a mesh the caller must free with dtFreeNavMesh, or null with the reason in why. After
// the tile loop a non-empty why is the sign of failure, so it must come in empty.
dtNavMesh* ReadNavMeshTiles(std::string_view bytes, uint64_t key, size_t& tiles, std::string& why) {
  tiles = 0;
  FileHeader head;
  if (bytes.size() < sizeof head) {
    why = "too short for a navigation mesh";
    return nullptr;
  }
  std::memcpy(&head, bytes.data(), sizeof head);
  if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0) {
    why = "not a navigation mesh file";
    return nullptr;
  }
  if (head.version != kBakeVersion) {
    why = "baked by another version of the builder (" + std::to_string(head.version) + ", this one is " +
          std::to_string(kBakeVersion) + ")";
    return nullptr;
  }
  if (head.key != key) {
    why = "baked from other geometry or settings than the scene's";
    return nullptr;
  }
  if (head.maxTiles <= 0 || head.maxPolys <= 0 || head.tileCount > uint32_t(head.maxTiles)) {
    why = "field \"maxTiles\": does not fit the tiles";
    return nullptr;
  }
  dtNavMeshParams params{};
  std::memcpy(params.orig, head.orig, sizeof head.orig);
  params.tileWidth = head.tileWidth;
  params.tileHeight = head.tileHeight;
  params.maxTiles = head.maxTiles;
  params.maxPolys = head.maxPolys;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    why = "its parameters are refused";
    return nullptr;
  }
  size_t at = sizeof head;
  for (uint32_t i = 0; i < head.tileCount; ++i) {
    uint32_t size = 0;
    // at never passes the end of bytes, so this unsigned subtraction cannot wrap. Comparing with
    // what is left also avoids adding an unchecked size to at.
    if (bytes.size() - at < sizeof size) {
      why = "tile " + std::to_string(i) + ": cut short";
      break;
    }
    std::memcpy(&size, bytes.data() + at, sizeof size);
    at += sizeof size;
    if (size == 0 || bytes.size() - at < size) {
      why = "tile " + std::to_string(i) + ": cut short";
      break;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    std::memcpy(data, bytes.data() + at, size);
    at += size;
    // Detour checks the tile's own magic and version.
    if (dtStatusFailed(mesh->addTile(data, int(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      // The mesh takes ownership of data only when addTile succeeds, so a refused tile is freed
      // here.
      dtFree(data);
      why = "tile " + std::to_string(i) + ": refused by Detour";
      break;
    }
    ++tiles;
  }
  if (why.empty() && at != bytes.size()) why = "bytes left over after the last tile";
  // One bad tile drops the whole mesh, and freeing it frees the tiles already added.
  if (!why.empty()) {
    dtFreeNavMesh(mesh);
    tiles = 0;
    return nullptr;
  }
  return mesh;
}

std::string BakeNavMesh(World& staged) {
  NavMeshSettings settings;
  // Settings come before gathering: they decide which layers are walkable and are part of the key
  // stored in the file.
  ApplyNavMeshSettingsSources(staged, settings);
  NavInputs in = GatherNavInputs(staged, settings);
  size_t tiles = 0;
  dtNavMesh* mesh = BuildNavMesh(in, settings, tiles, true);
  if (!mesh) return {};
  std::string out = WriteNavMeshTiles(*mesh, in.key);
  dtFreeNavMesh(mesh);
  return out;
}

std::string BakedNavMeshFile(const std::string& sceneFile) {
  std::string base = sceneFile;
  // "city.json" becomes "city.navmesh"; a name without that ending, or a bare ".json", just gets
  // the new ending added.
  if (base.size() > 5 && base.compare(base.size() - 5, 5, ".json") == 0) base.resize(base.size() - 5);
  return base + ".navmesh";
}

}  // namespace hc
