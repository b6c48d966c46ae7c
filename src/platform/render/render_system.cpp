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

bool Same(const Bounds& a, const Bounds& b) { return a.center == b.center && a.size == b.size; }

// Filed boxes are tested against the views through their cell's box; a little slack covers the rounding
// of the plane tests, so a cell is never judged out of view while a box inside it is judged in.
Bounds Padded(const Vec3& lo, const Vec3& hi) {
  float far = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y),
                        std::fabs(hi.z)});
  float pad = 0.25f + far * 1e-5f;
  return Bounds::FromMinMax(lo - Vec3{pad}, hi + Vec3{pad});
}
}  // namespace

void RenderSystem::Add(Renderer* r) {
  if (!r || r->listIndex_ != Renderer::kUnlisted) return;
  r->listIndex_ = static_cast<uint32_t>(renderers_.size());
  renderers_.push_back(r);
  r->object().AddPoseWatcher();
  // Its box is taken at the next pass: whoever made it may still be setting its shape.
  fresh_.emplace_back(r);
}

void RenderSystem::Remove(Renderer* r) {
  if (!r || r->listIndex_ == Renderer::kUnlisted || r->listIndex_ >= renderers_.size() ||
      renderers_[r->listIndex_] != r)
    return;
  renderers_[r->listIndex_] = nullptr;
  ++holes_;
  r->listIndex_ = Renderer::kUnlisted;
  Unfile(r);
  r->object().RemovePoseWatcher();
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
  for (const Cell& c : cells_) {
    if (c.members.empty() || !view.Intersects(Padded(c.lo - Vec3{margin}, c.hi + Vec3{margin}))) continue;
    for (const Renderer* r : c.members) mark(r);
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
  for (Renderer* r : renderers_) {
    if (!r) continue;
    r->listIndex_ = static_cast<uint32_t>(n);
    renderers_[n++] = r;
  }
  renderers_.resize(n);
  holes_ = 0;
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
  if (placeable && level < kLevels) {
    const int64_t ix = static_cast<int64_t>(std::floor(b.center.x / side)) + kIndexBias;
    const int64_t iz = static_cast<int64_t>(std::floor(b.center.z / side)) + kIndexBias;
    const uint64_t key = (static_cast<uint64_t>(level) << 48) | (static_cast<uint64_t>(ix) << 24) |
                         static_cast<uint64_t>(iz);
    auto [it, added] = cellIndex_.try_emplace(key, static_cast<int32_t>(cells_.size()));
    if (added) cells_.emplace_back();
    target = it->second;
  }
  if (target == r->cell_ && target >= 0) {  // still in its cell: the cell's box takes the new extent
    Cell& c = cells_[static_cast<size_t>(target)];
    c.lo = glm::min(c.lo, lo);
    c.hi = glm::max(c.hi, hi);
    return;
  }
  if (target == r->cell_) return;  // still among the huge
  Unfile(r);
  std::vector<Renderer*>& list = target >= 0 ? cells_[static_cast<size_t>(target)].members : huge_;
  if (target >= 0) {
    Cell& c = cells_[static_cast<size_t>(target)];
    if (c.members.empty()) {
      c.lo = lo;
      c.hi = hi;
    } else {
      c.lo = glm::min(c.lo, lo);
      c.hi = glm::max(c.hi, hi);
    }
  }
  r->cell_ = target;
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
  r->cell_ = -1;
}

void RenderSystem::Refresh(Renderer* r) {
  r->keptLocal_ = r->localBounds();
  r->keptWorld_ = r->worldBounds();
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
    if (!o) continue;
    for (const auto& b : o->behaviours()) {
      auto* r = dynamic_cast<Renderer*>(b.get());
      // Not filed: new (boxed at the next pass) or not tied to its pose (measured every pass anyway).
      if (!r || r->listIndex_ == Renderer::kUnlisted || r->cell_ == -1) continue;
      Refresh(r);
      Mark(r, from, to);
    }
  }
}

void RenderSystem::MarkSeenBy(const std::vector<Frustum>& frusta, size_t to) {
  for (const Cell& c : cells_) {
    if (c.members.empty()) continue;
    const Bounds box = Padded(c.lo, c.hi);
    bool touched = false;
    for (size_t i = 0; i < frusta.size() && !touched; ++i) touched = frusta[i].Intersects(box);
    if (!touched) continue;
    for (const Renderer* r : c.members) Mark(r, 0, to);
  }
  for (const Renderer* r : huge_) Mark(r, 0, to);
}

void RenderSystem::UpdateVisibility() {
  Prune(cameras_);
  Prune(particles_);
  if (holes_ > 0) Compact();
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
  TakeMoved(n, n);  // boxes only: what moved is marked below when it can matter

  std::vector<Camera*> cams = ActiveCameras();
  std::vector<Handle<Camera>> camHandles;
  std::vector<uint32_t> masks;
  std::vector<Frustum> frusta;
  frusta.reserve(cams.size());
  for (Camera* c : cams) {
    frusta.push_back(c->frustum());
    camHandles.emplace_back(c);
    masks.push_back(static_cast<uint32_t>(c->cullingMask));
  }

  // What can change: the renderers seen last time (they may leave), those in cells a view touches (they
  // may enter), and those whose extent is measured every pass. Everything else was unseen and still is.
  for (const Handle<Renderer>& h : seen_)
    if (Renderer* r = h.get(); r && r->listIndex_ != Renderer::kUnlisted) Mark(r, 0, n);
  for (const Handle<Renderer>& h : unpinned_)
    if (Renderer* r = h.get(); r && r->listIndex_ != Renderer::kUnlisted) Mark(r, 0, n);
  if (!frusta.empty()) MarkSeenBy(frusta, n);
  seen_.clear();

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
        if (r->cell_ == -1) {
          b = r->worldBounds();
        } else {
          // Shape fields set on a still object are caught here, when it matters.
          if (!Same(r->localBounds(), r->keptLocal_)) Refresh(r);
          b = r->keptWorld_;
        }
        const uint32_t layerBit = 1u << r->object().layer();
        for (size_t c = 0; c < frusta.size() && !seen; ++c) {
          const Camera* cam = camHandles[c].get();
          const uint32_t mask = cam ? static_cast<uint32_t>(cam->cullingMask) : masks[c];
          seen = (mask & layerBit) != 0 && frusta[c].Intersects(b);
        }
      }
      if (seen) seen_.emplace_back(r);
      if (seen == r->visible_) continue;
      r->visible_ = seen;
      Report(*r, seen);
      if (world_.hasMovedObjects()) TakeMoved(i + 1, n);
    }
  }
  lastTested_ = tested;
}

}  // namespace hc
