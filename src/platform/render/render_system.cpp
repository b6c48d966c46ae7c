#include "platform/render/render_system.h"

#include <algorithm>
#include <exception>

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
  std::vector<Handle<Behaviour>> receivers;
  for (const auto& b : r.object().behaviours()) receivers.push_back(b->handle());
  for (auto& h : receivers) {
    Behaviour* b = h.get();
    if (!b) continue;
    Guarded(b, visible ? "OnBecameVisible" : "OnBecameInvisible", [&] {
      if (visible) b->OnBecameVisible();
      else b->OnBecameInvisible();
    });
  }
}
}  // namespace

void RenderSystem::Add(Renderer* r) {
  Handle<Renderer> h(r);
  if (std::find(renderers_.begin(), renderers_.end(), h) == renderers_.end()) renderers_.push_back(h);
}
void RenderSystem::Remove(Renderer* r) {
  Handle<Renderer> h(r);
  renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), h), renderers_.end());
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
  for (const auto& h : renderers_)
    if (Renderer* r = h.get()) out.push_back(r);
  return out;
}

void RenderSystem::UpdateVisibility() {
  Prune(renderers_);
  Prune(cameras_);
  Prune(particles_);
  std::vector<Camera*> cams = ActiveCameras();
  std::vector<Frustum> frusta;
  frusta.reserve(cams.size());
  for (Camera* c : cams) frusta.push_back(c->frustum());
  // Reports may create or destroy renderers; walk a snapshot by handle.
  std::vector<Handle<Renderer>> snapshot = renderers_;
  for (auto& h : snapshot) {
    Renderer* r = h.get();
    if (!r) continue;
    bool seen = false;
    if (r->isActiveAndEnabled()) {
      Bounds b = r->worldBounds();
      uint32_t layerBit = 1u << r->object().layer();
      for (size_t i = 0; i < cams.size() && !seen; ++i)
        seen = (static_cast<uint32_t>(cams[i]->cullingMask) & layerBit) != 0 && frusta[i].Intersects(b);
    }
    if (seen == r->visible_) continue;
    r->visible_ = seen;
    Report(*r, seen);
  }
}

}  // namespace hc
