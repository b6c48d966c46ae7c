#pragma once
// Steps every camera rig of a world after the late updates, before the visibility pass.
#include <vector>

#include "platform/handle.h"
#include "platform/world.h"

namespace hc {

class CameraRig;

class CameraRigSystem : public WorldSystem {
 public:
  explicit CameraRigSystem(World& world) : world_(world) {}
  void Add(CameraRig* r);
  void Remove(CameraRig* r);
  void AfterLateUpdate() override;
  int Order() const override { return -100; }

 private:
  World& world_;
  std::vector<Handle<CameraRig>> rigs_;
};

}  // namespace hc
