#pragma once
// The rendering bookkeeping of a world: its cameras and renderers, and the visibility pass that runs
// after every frame's late updates (after camera rigs have moved), headless as well as under the client.
//
// A city holds ten thousand renderers of which a few hundred move and a thousand are in view, so the pass
// does not measure every renderer every frame. Each renderer's world box is kept from its last move (its
// object is pose-watched) and filed in a grid of cells whose boxes enclose their members; a pass tests
// only what can have changed: the renderers seen last time, those in cells some camera's view touches, and
// those whose extent is not tied to their pose. The reports are the ones a walk over every renderer would
// give, in the same (creation) order.
//
// Cells are gathered in blocks of 4 by 4 whose boxes enclose their cells', so a view rules out a block's
// cells, or takes them all in, with one test. A renderer in a cell wholly inside a view is inside it without
// its own test, as long as its box is still the one the cell enclosed when the pass began.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/world.h"

namespace hc {

class Renderer;
class ParticleSystem;

class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world) : world_(world) {}

  void Add(Renderer* r);
  void Remove(Renderer* r);
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);

  // Cameras that are enabled on active objects, in creation order.
  std::vector<Camera*> ActiveCameras() const;
  // Every live renderer (the client draws the enabled ones on active objects).
  std::vector<Renderer*> Renderers() const;
  size_t rendererCount() const { return renderers_.size() - holes_; }
  // Every live particle system, so a client finds them without walking the whole scene each frame.
  std::vector<ParticleSystem*> ParticleSystems() const;

  // The renderers one view may show, for a client drawing it, in creation order: those filed in cells whose
  // box grown by margin (metres) the view touches, the unfiled (too wide, measured every pass, or added
  // since the last pass). Every other renderer lies outside the view, as of the last pass's boxes; the
  // margin covers shapes drawn larger than their bounds.
  void Candidates(const Frustum& view, float margin, std::vector<Renderer*>& out);

  // Recomputes every renderer's visibility and reports changes (also run by hand in tools and tests).
  void UpdateVisibility();

  void AfterLateUpdate() override { UpdateVisibility(); }
  int Order() const override { return 100; }  // after camera rigs

  // How many renderers the last pass looked at (the rest could not have changed).
  size_t lastPassTested() const { return lastTested_; }

 private:
  friend class Camera;
  // Camera::main's last answer and what it was worked out from.
  struct MainCameraMemo {
    uint64_t tagged = 0, cameras = 0;  // World::tagVersion("MainCamera"), camerasVersion_
    Handle<Camera> camera;
  };
  MainCameraMemo mainCamera_;
  uint64_t camerasVersion_ = 1;  // moves on whenever a camera is switched on or off
  struct Cell {
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};  // encloses every member's world box (grows; reset when emptied)
    std::vector<Renderer*> members;
    int32_t block = 0;
    bool repad = true;  // padded is out of date
    Bounds padded;      // the box the views are compared with
  };
  struct Block {
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};  // encloses its cells' boxes (grows; worked out again once one empties)
    bool boxed = false;             // lo/hi hold something
    bool stale = false;             // queued for working out again
    bool repad = true;
    Bounds padded;
    std::vector<int32_t> cells;
  };
  void Compact();
  // Grows a cell's box (and its block's) to take in a member's box; an empty cell starts again from it.
  void Enclose(int32_t cell, const Vec3& lo, const Vec3& hi);
  void ReboxStaleBlocks();
  void TakeCameras();
  // Boxes the renderers whose objects moved again; marks those placed in [from, to) for testing.
  void TakeMoved(size_t from, size_t to);
  void Refresh(Renderer* r);
  void File(Renderer* r);
  void Unfile(Renderer* r);
  void Mark(const Renderer* r, size_t from, size_t to);
  void MarkSeenBy(size_t to);
  void ForgetOnObject(Renderer* r);

  World& world_;
  // Creation order; null where one was removed (closed up at the start of a pass once a quarter of the
  // places are empty, so places stay put while a pass runs).
  std::vector<Renderer*> renderers_;
  size_t holes_ = 0;
  std::vector<Handle<Renderer>> fresh_;       // added since the last pass: no world box yet
  std::vector<Handle<Renderer>> unpinned_;    // extent not tied to the pose: measured every pass
  std::vector<uint64_t> seen_;                // visible after the last pass, one bit per place
  std::vector<Cell> cells_;
  std::unordered_map<uint64_t, int32_t> cellIndex_;
  std::vector<Block> blocks_;
  std::unordered_map<uint64_t, int32_t> blockIndex_;
  std::vector<int32_t> staleBlocks_;
  // What a pass found of each cell it compared with the views (valid while pass is the pass's stamp), for
  // the first 64 views: bit v of inside is set when the cell's box lies wholly inside view v, of crossing
  // when it crosses view v's edge (neither: wholly outside); byte v of planes (the first 8 views) holds the
  // planes of view v it crosses, the only ones a member's box need be tested against.
  struct CellSight {
    uint64_t pass = 0;
    uint64_t inside = 0;
    uint64_t crossing = 0;
    uint64_t planes = 0;
  };
  std::vector<CellSight> sight_;
  uint64_t stamp_ = 1;                        // moves on as each pass's views are taken
  // Each object's renderers (by the object's slot), so a moved object's are found without asking each
  // behaviour what it is.
  std::vector<Renderer*> onObject_;
  // The pass's views, kept to spare a pass its allocations.
  std::vector<Frustum> frusta_;
  std::vector<Handle<Camera>> viewCameras_;
  std::vector<uint32_t> viewMasks_;           // as the pass began (for a camera a report destroys)
  std::vector<uint32_t> liveMasks_;           // as they are now: only reports can change them
  void ReadMasks();
  std::vector<Renderer*> huge_;               // wider than the coarsest cell, or not placeable
  std::vector<uint64_t> marks_;               // the pass's renderers to test, one bit per place
  std::vector<uint64_t> candidateMarks_;      // the same for a client's query
  std::vector<ObjectRef> moved_;
  size_t lastTested_ = 0;

  std::vector<Handle<Camera>> cameras_;
  std::vector<Handle<ParticleSystem>> particles_;
};

}  // namespace hc
