#pragma once
// Engine services (physics, navigation, animation, tweens, rendering...) hook into the frame through this.
namespace hc {

class World;
class SceneObject;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void BeginFrame() {}                 // input is read here
  virtual void FixedStep(float dt) {}          // after the behaviours' fixed updates
  virtual void AfterUpdate() {}                // after updates and sequences (tweens, animation)
  virtual void AfterLateUpdate() {}            // camera rigs, visibility
  virtual void EndFrame() {}                   // after end-of-frame sequences, before destruction
  virtual void OnObjectDestroyed(SceneObject& o) {}
  // Lower runs first within a phase.
  virtual int Order() const { return 0; }
};

}  // namespace hc
