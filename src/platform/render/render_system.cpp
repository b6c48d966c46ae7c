#include "platform/render/render_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>

#include "platform/behaviour_refs.h"
#include "platform/guarded.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

namespace hc {

namespace {
template <class T>
void Prune(std::vector<Handle<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<T>& h) { return !h; }), list.end());
}

void Report(Renderer& r, bool visible) {
  // Every behaviour of the object hears it, as with the engine's other per-object reports.
  for (const Handle<Behaviour>& h : BehaviourRefs(r.object())) {
    Behaviour* b = h.get();
    if (!b) continue;
    Guarded(b, visible ? "OnBecameVisible" : "OnBecameInvisible", [&] {
      if (visible) b->OnBecameVisible();
      else b->OnBecameInvisible();
    });
  }
}

// The grid: square cells on the ground, the finest 32 m across, each coarser level twice the last. A box
// goes to the finest level whose cells are at least as wide as it, in the cell holding its centre, so a
// cell's box stays within about twice the cell.
constexpr float kFinestCell = 32;
constexpr int kLevels = 7;  // up to 2 km cells; wider boxes are kept apart and tested every pass
constexpr float kPlaceable = 1e6f;
constexpr int64_t kIndexBias = int64_t{1} << 23;
constexpr int kBlockShift = 2;  // a block is 4 by 4 cells of one level
constexpr size_t kKeptMembers = 64;  // room a cell keeps however empty it gets
// A block's box is tested grown by this beyond its padding, so a cell's padded box lies well within it: a
// block out of a view has every cell out, one wholly inside has every cell wholly inside, whatever the
// rounding.
constexpr float kBlockSlack = 0.25f;

bool Same(const Bounds& a, const Bounds& b) { return a.center == b.center && a.size == b.size; }

// Filed boxes are tested against the views through their cell's box; a little slack covers the rounding
// of the plane tests, so a cell is never judged out of view while a box inside it is judged in.
Bounds Padded(const Vec3& lo, const Vec3& hi) {
  float far = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y),
                        std::fabs(hi.z)});
  float pad = 0.25f + far * 1e-5f;
  return Bounds::FromMinMax(lo - Vec3{pad}, hi + Vec3{pad});
}

constexpr uint64_t Bit(size_t i) { return uint64_t{1} << i; }
}  // namespace

void RenderSystem::Add(Renderer* r) {
  if (!r || r->listIndex_ != Renderer::kUnlisted) return;
  r->listIndex_ = static_cast<uint32_t>(renderers_.size());
  renderers_.push_back(r);
  const uint32_t slot = r->object().slotIndex();
  if (slot >= onObject_.size()) onObject_.resize(slot + 1, nullptr);
  r->nextOnObject_ = onObject_[slot];
  onObject_[slot] = r;
  r->object().AddPoseWatcher();
  // Its box is taken at the next pass: whoever made it may still be setting its shape.
  fresh_.emplace_back(r);
}

void RenderSystem::Remove(Renderer* r) {
  if (!r || r->listIndex_ == Renderer::kUnlisted || r->listIndex_ >= renderers_.size() ||
      renderers_[r->listIndex_] != r)
    return;
  const uint32_t i = r->listIndex_;
  renderers_[i] = nullptr;
  if (i / 64 < seen_.size()) seen_[i / 64] &= ~Bit(i % 64);
  ++holes_;
  r->listIndex_ = Renderer::kUnlisted;
  Unfile(r);
  ForgetOnObject(r);
  r->object().RemovePoseWatcher();
}

void RenderSystem::ForgetOnObject(Renderer* r) {
  const uint32_t slot = r->object().slotIndex();
  if (slot >= onObject_.size()) return;
  for (Renderer** at = &onObject_[slot]; *at; at = &(*at)->nextOnObject_)
    if (*at == r) {
      *at = r->nextOnObject_;
      break;
    }
  r->nextOnObject_ = nullptr;
}

void RenderSystem::Add(Camera* c) {
  Handle<Camera> h(c);
  if (std::find(cameras_.begin(), cameras_.end(), h) == cameras_.end()) cameras_.push_back(h);
}
void RenderSystem::Remove(Camera* c) {
  Handle<Camera> h(c);
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), h), cameras_.end());
}

void RenderSystem::Add(ParticleSystem* p) {
  Handle<ParticleSystem> h(p);
  if (std::find(particles_.begin(), particles_.end(), h) == particles_.end()) particles_.push_back(h);
}
void RenderSystem::Remove(ParticleSystem* p) {
  Handle<ParticleSystem> h(p);
  particles_.erase(std::remove(particles_.begin(), particles_.end(), h), particles_.end());
}

std::vector<ParticleSystem*> RenderSystem::ParticleSystems() const {
  std::vector<ParticleSystem*> out;
  for (const auto& h : particles_)
    if (ParticleSystem* p = h.get()) out.push_back(p);
  return out;
}

std::vector<Camera*> RenderSystem::ActiveCameras() const {
  std::vector<Camera*> out;
  for (const auto& h : cameras_)
    if (Camera* c = h.get(); c && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

std::vector<Renderer*> RenderSystem::Renderers() const {
  std::vector<Renderer*> out;
  out.reserve(renderers_.size() - holes_);
  for (Renderer* r : renderers_)
    if (r) out.push_back(r);
  return out;
}

void RenderSystem::Candidates(const Frustum& view, float margin, std::vector<Renderer*>& out) {
  out.clear();
  const size_t n = renderers_.size();
  candidateMarks_.assign((n + 63) / 64, 0);
  auto mark = [&](const Renderer* r) {
    const size_t i = r->listIndex_;
    if (i < n && renderers_[i] == r) candidateMarks_[i >> 6] |= uint64_t{1} << (i & 63);
  };
  for (const Block& k : blocks_) {
    if (!k.boxed) continue;
    const Vec3 grow{margin + kBlockSlack};
    const Frustum::Overlap o = view.Classify(Padded(k.lo - grow, k.hi + grow));
    if (o == Frustum::Overlap::Outside) continue;
    for (int32_t ci : k.cells) {
      const Cell& c = cells_[static_cast<size_t>(ci)];
      if (c.members.empty()) continue;
      if (o == Frustum::Overlap::Partly && !view.Intersects(Padded(c.lo - Vec3{margin}, c.hi + Vec3{margin})))
        continue;
      for (const Renderer* r : c.members) mark(r);
    }
  }
  for (const Renderer* r : huge_) mark(r);
  for (const Handle<Renderer>& h : unpinned_)
    if (const Renderer* r = h.get()) mark(r);
  for (const Handle<Renderer>& h : fresh_)
    if (const Renderer* r = h.get()) mark(r);
  for (size_t w = 0; w < candidateMarks_.size(); ++w)
    for (uint64_t bits = candidateMarks_[w]; bits != 0; bits &= bits - 1)
      out.push_back(renderers_[w * 64 + static_cast<size_t>(std::countr_zero(bits))]);
}

void RenderSystem::Compact() {
  size_t n = 0;
  seen_.assign(renderers_.size() / 64 + 1, 0);
  for (Renderer* r : renderers_) {
    if (!r) continue;
    r->listIndex_ = static_cast<uint32_t>(n);
    if (r->visible_) seen_[n / 64] |= Bit(n % 64);
    renderers_[n++] = r;
  }
  renderers_.resize(n);
  holes_ = 0;
}

void RenderSystem::Enclose(int32_t cell, const Vec3& lo, const Vec3& hi) {
  Cell& c = cells_[static_cast<size_t>(cell)];
  if (c.members.empty()) {
    c.lo = lo;
    c.hi = hi;
  } else {
    c.lo = glm::min(c.lo, lo);
    c.hi = glm::max(c.hi, hi);
  }
  c.repad = true;
  Block& k = blocks_[static_cast<size_t>(c.block)];
  k.repad = true;
  if (!k.boxed) {
    k.lo = c.lo;
    k.hi = c.hi;
    k.boxed = true;
  } else {
    k.lo = glm::min(k.lo, c.lo);
    k.hi = glm::max(k.hi, c.hi);
  }
}

void RenderSystem::ReboxStaleBlocks() {
  for (int32_t bi : staleBlocks_) {
    Block& k = blocks_[static_cast<size_t>(bi)];
    k.stale = false;
    k.boxed = false;
    k.repad = true;
    for (int32_t ci : k.cells) {
      const Cell& c = cells_[static_cast<size_t>(ci)];
      if (c.members.empty()) continue;
      k.lo = k.boxed ? glm::min(k.lo, c.lo) : c.lo;
      k.hi = k.boxed ? glm::max(k.hi, c.hi) : c.hi;
      k.boxed = true;
    }
  }
  staleBlocks_.clear();
}

void RenderSystem::File(Renderer* r) {
  const Bounds& b = r->keptWorld_;
  const Vec3 lo = b.min(), hi = b.max();
  const float wide = std::max(b.size.x, b.size.z);
  const bool placeable = std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) && std::isfinite(hi.x) &&
                         std::isfinite(hi.y) && std::isfinite(hi.z) && std::fabs(b.center.x) < kPlaceable &&
                         std::fabs(b.center.z) < kPlaceable;
  int level = 0;
  float side = kFinestCell;
  while (level < kLevels && wide > side) {
    ++level;
    side *= 2;
  }
  int32_t target = -2;
  uint64_t key = 0;
  if (placeable && level < kLevels) {
    const int64_t ix = static_cast<int64_t>(std::floor(b.center.x / side)) + kIndexBias;
    const int64_t iz = static_cast<int64_t>(std::floor(b.center.z / side)) + kIndexBias;
    key = (static_cast<uint64_t>(level) << 48) | (static_cast<uint64_t>(ix) << 24) | static_cast<uint64_t>(iz);
    if (r->cell_ >= 0 && r->cellKey_ == key) {
      target = r->cell_;
    } else {
      auto [it, added] = cellIndex_.try_emplace(key, static_cast<int32_t>(cells_.size()));
      if (added) {
        const uint64_t blockKey = (static_cast<uint64_t>(level) << 48) |
                                  (static_cast<uint64_t>(ix >> kBlockShift) << 24) |
                                  static_cast<uint64_t>(iz >> kBlockShift);
        auto [bt, newBlock] = blockIndex_.try_emplace(blockKey, static_cast<int32_t>(blocks_.size()));
        if (newBlock) blocks_.emplace_back();
        blocks_[static_cast<size_t>(bt->second)].cells.push_back(it->second);
        cells_.emplace_back().block = bt->second;
      }
      target = it->second;
    }
  }
  if (target == r->cell_ && target >= 0) {  // still in its cell: the cell's box takes the new extent
    Enclose(target, lo, hi);
    return;
  }
  if (target == r->cell_) return;  // still among the huge
  Unfile(r);
  std::vector<Renderer*>& list = target >= 0 ? cells_[static_cast<size_t>(target)].members : huge_;
  if (target >= 0) Enclose(target, lo, hi);
  r->cell_ = target;
  r->cellKey_ = key;
  r->cellSlot_ = static_cast<uint32_t>(list.size());
  list.push_back(r);
}

void RenderSystem::Unfile(Renderer* r) {
  if (r->cell_ == -1) return;
  std::vector<Renderer*>& list = r->cell_ >= 0 ? cells_[static_cast<size_t>(r->cell_)].members : huge_;
  Renderer* last = list.back();
  list[r->cellSlot_] = last;
  last->cellSlot_ = r->cellSlot_;
  list.pop_back();
  // A crowd that moved on would leave its cell's list as large as the crowd was: over a long siege that
  // keeps the largest crowd every street ever saw. Mostly empty, the list gives its room back.
  if (list.capacity() > kKeptMembers && list.size() < list.capacity() / 4) list.shrink_to_fit();
  if (list.empty() && r->cell_ >= 0) {  // its block's box may now shrink
    Block& k = blocks_[static_cast<size_t>(cells_[static_cast<size_t>(r->cell_)].block)];
    if (!k.stale) {
      k.stale = true;
      staleBlocks_.push_back(cells_[static_cast<size_t>(r->cell_)].block);
    }
  }
  r->cell_ = -1;
}

void RenderSystem::Refresh(Renderer* r) {
  r->keptLocal_ = r->localBounds();
  r->keptWorld_ = r->worldBounds();
  r->boxStamp_ = stamp_;
  File(r);
}

void RenderSystem::Mark(const Renderer* r, size_t from, size_t to) {
  const size_t i = r->listIndex_;
  if (i >= from && i < to) marks_[i >> 6] |= uint64_t{1} << (i & 63);
}

void RenderSystem::TakeMoved(size_t from, size_t to) {
  world_.TakeMovedObjects(moved_);
  for (const ObjectRef& h : moved_) {
    SceneObject* o = h.get();
    if (!o || o->slotIndex() >= onObject_.size()) continue;
    for (Renderer* r = onObject_[o->slotIndex()]; r; r = r->nextOnObject_) {
      // Not filed: new (boxed at the next pass) or not tied to its pose (measured every pass anyway).
      if (r->cell_ == -1) continue;
      Refresh(r);
      Mark(r, from, to);
    }
  }
}

void RenderSystem::MarkSeenBy(size_t to) {
  // Views past the 64th have no bit to say a cell lies wholly inside them, and past the 8th no byte for the
  // planes it crosses: those views test each renderer in full.
  const size_t views = frusta_.size(), flagged = std::min<size_t>(views, 64), planed = std::min<size_t>(views, 8);
  sight_.resize(cells_.size());
  unsigned blockPlanes[8];
  for (Block& k : blocks_) {
    if (!k.boxed) continue;
    if (k.repad) {
      k.padded = Padded(k.lo - Vec3{kBlockSlack}, k.hi + Vec3{kBlockSlack});
      k.repad = false;
    }
    uint64_t inside = 0, partly = 0;
    bool beyond = false;  // an unflagged view touches the block
    for (size_t v = 0; v < views; ++v) {
      unsigned planes = Frustum::kAllPlanes;
      const Frustum::Overlap o = frusta_[v].Classify(k.padded, planes);
      if (v < planed) blockPlanes[v] = planes;
      if (o == Frustum::Overlap::Outside) continue;
      if (v >= flagged) beyond = true;
      else if (o == Frustum::Overlap::Inside) inside |= Bit(v);
      else partly |= Bit(v);
    }
    if (inside == 0 && partly == 0 && !beyond) continue;
    for (int32_t ci : k.cells) {
      Cell& c = cells_[static_cast<size_t>(ci)];
      if (c.members.empty()) continue;
      uint64_t within = inside, crossing = 0, crossed = 0;
      bool touched = inside != 0;
      if (partly != 0 || (beyond && !touched)) {
        if (c.repad) {
          c.padded = Padded(c.lo, c.hi);
          c.repad = false;
        }
        // The planes of a view the block lies wholly within, its cells lie well within too.
        for (uint64_t bits = partly; bits != 0; bits &= bits - 1) {
          const size_t v = static_cast<size_t>(std::countr_zero(bits));
          unsigned planes = v < planed ? blockPlanes[v] : Frustum::kAllPlanes;
          const Frustum::Overlap o = frusta_[v].Classify(c.padded, planes);
          if (o == Frustum::Overlap::Outside) continue;
          touched = true;
          if (o == Frustum::Overlap::Inside) {
            within |= Bit(v);
          } else {
            crossing |= Bit(v);
            if (v < planed) crossed |= uint64_t{planes} << (8 * v);
          }
        }
        for (size_t v = flagged; v < views && !touched; ++v) touched = frusta_[v].Intersects(c.padded);
      }
      if (!touched) continue;
      sight_[static_cast<size_t>(ci)] = {stamp_, within, crossing, crossed};
      for (const Renderer* r : c.members) Mark(r, 0, to);
    }
  }
  for (const Renderer* r : huge_) Mark(r, 0, to);
}

void RenderSystem::TakeCameras() {
  frusta_.clear();
  viewCameras_.clear();
  viewMasks_.clear();
  for (const auto& h : cameras_)
    if (Camera* c = h.get(); c && c->isActiveAndEnabled()) {
      frusta_.push_back(c->frustum());
      viewCameras_.push_back(h);
      viewMasks_.push_back(static_cast<uint32_t>(c->cullingMask));
    }
  liveMasks_ = viewMasks_;
}

void RenderSystem::ReadMasks() {
  for (size_t c = 0; c < viewCameras_.size(); ++c) {
    const Camera* cam = viewCameras_[c].get();
    liveMasks_[c] = cam ? static_cast<uint32_t>(cam->cullingMask) : viewMasks_[c];
  }
}

void RenderSystem::UpdateVisibility() {
  Prune(cameras_);
  Prune(particles_);
  // Places left by removals are skipped wherever the list is read, so closing them up (a walk of every
  // renderer of the city) waits until they are a quarter of the list: a cost per removal, not per pass.
  if (holes_ > 0 && holes_ * 4 >= renderers_.size()) Compact();
  for (const Handle<Renderer>& h : fresh_) {
    Renderer* r = h.get();
    if (!r || r->listIndex_ == Renderer::kUnlisted) continue;
    if (r->boundsFollowPose()) Refresh(r);
    else unpinned_.push_back(h);
  }
  fresh_.clear();
  Prune(unpinned_);
  const size_t n = renderers_.size();
  marks_.assign((n + 63) / 64, 0);
  seen_.resize(marks_.size(), 0);
  TakeMoved(n, n);  // boxes only: what moved is marked below when it can matter
  ReboxStaleBlocks();
  TakeCameras();
  // Boxes taken from here on may lie outside what the cells enclosed when the views were compared.
  ++stamp_;

  // What can change: the renderers seen last time (they may leave), those in cells a view touches (they
  // may enter), and those whose extent is measured every pass. Everything else was unseen and still is.
  for (size_t w = 0; w < marks_.size(); ++w) marks_[w] |= seen_[w];
  for (const Handle<Renderer>& h : unpinned_)
    if (Renderer* r = h.get(); r && r->listIndex_ != Renderer::kUnlisted) Mark(r, 0, n);
  if (!frusta_.empty()) MarkSeenBy(n);

  // In creation order, as a walk over every renderer would go. Reports may create, destroy or move
  // renderers: new ones wait for the next pass, removed places read empty, and one moved by a report
  // whose turn is still to come is looked at in its turn.
  size_t tested = 0;
  for (size_t w = 0; w < marks_.size(); ++w) {
    while (marks_[w] != 0) {
      const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(marks_[w]));
      marks_[w] &= marks_[w] - 1;
      Renderer* r = renderers_[i];
      if (!r) continue;
      ++tested;
      bool seen = false;
      if (r->isActiveAndEnabled()) {
        Bounds b;
        // What its cell's comparison with the views says of it, while its box is one the cell enclosed then.
        const CellSight* known = nullptr;
        if (r->cell_ == -1) {
          b = r->worldBounds();
        } else {
          // Shape fields set on a still object are caught here, when it matters.
          if (!Same(r->localBounds(), r->keptLocal_)) Refresh(r);
          b = r->keptWorld_;
          if (r->cell_ >= 0 && r->boxStamp_ != stamp_ && static_cast<size_t>(r->cell_) < sight_.size() &&
              sight_[static_cast<size_t>(r->cell_)].pass == stamp_)
            known = &sight_[static_cast<size_t>(r->cell_)];
        }
        const uint32_t layerBit = 1u << r->object().layer();
        for (size_t c = 0; c < frusta_.size() && !seen; ++c) {
          if ((liveMasks_[c] & layerBit) == 0) continue;
          if (!known || c >= 64) seen = frusta_[c].Intersects(b);
          else if ((known->inside & Bit(c)) != 0) seen = true;
          else if ((known->crossing & Bit(c)) == 0) seen = false;  // its box lies within the cell's, outside
          else if (c >= 8) seen = frusta_[c].Intersects(b);
          else seen = frusta_[c].Intersects(b, static_cast<unsigned>(known->planes >> (8 * c)) & Frustum::kAllPlanes);
        }
      }
      if (seen) seen_[w] |= Bit(i % 64);
      else seen_[w] &= ~Bit(i % 64);
      if (seen == r->visible_) continue;
      r->visible_ = seen;
      Report(*r, seen);
      ReadMasks();
      if (world_.hasMovedObjects()) TakeMoved(i + 1, n);
    }
  }
  lastTested_ = tested;
}

}  // namespace hc
