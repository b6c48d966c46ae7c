#pragma once
// The rendering bookkeeping of a world: its cameras and renderers, and the visibility pass that runs
// after every frame's late updates (after camera rigs have moved), headless as well as under the client.
#include <vector>

#include "platform/handle.h"
#include "platform/world.h"

namespace hc {

class Camera;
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
  // Every live particle system, so a client finds them without walking the whole scene each frame.
  std::vector<ParticleSystem*> ParticleSystems() const;

  // Recomputes every renderer's visibility and reports changes (also run by hand in tools and tests).
  void UpdateVisibility();

  void AfterLateUpdate() override { UpdateVisibility(); }
  int Order() const override { return 100; }  // after camera rigs

 private:
  World& world_;
  std::vector<Handle<Renderer>> renderers_;
  std::vector<Handle<Camera>> cameras_;
  std::vector<Handle<ParticleSystem>> particles_;
};

}  // namespace hc
