#pragma once
// One crowd area: when switched on it fills its "NPCs" child up to `bornCount` pedestrians made by the
// crowd component on its "NPC Factory" child, each at a random entry of `initPos` and tagged "Enemy";
// from 10 s on it checks every 5 s and, once the crowd is all gone, brings 3 new pedestrians.
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace hc {

class CrowdArea : public Behaviour {
 public:
  static constexpr int kRefill = 3;

  std::vector<Vec3> initPos;
  int bornCount = 8;
  HC_FIELDS(CrowdArea, initPos, bornCount)
  HC_CONTENT_KEY("BornNpc")

  void OnEnable() override;
  // Once the navigation mesh stands: positions off it are reported and no longer used.
  void Start() override;
  Sequence Refill();
  // One pedestrian at a random candidate position, or null.
  SceneObject* CreateOne();

 private:
  void DropPositionsOffTheMesh();
  bool checked_ = false;
};

}  // namespace hc
