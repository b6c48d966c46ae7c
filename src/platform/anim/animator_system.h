#pragma once
// Steps every enabled Animator after the frame's updates and sequences, before LateUpdate.
#include <cstddef>
#include <vector>

#include "platform/handle.h"
#include "platform/world_system.h"

namespace hc {

class Animator;

class AnimatorSystem : public WorldSystem {
 public:
  explicit AnimatorSystem(World& world) : world_(world) {}
  void Register(Animator* a);
  void Unregister(Animator* a);
  void AfterUpdate() override;
  size_t count() const;

 private:
  World& world_;
  std::vector<Handle<Animator>> animators_;
};

}  // namespace hc
