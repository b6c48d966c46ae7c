#pragma once
// The target marker: every object the hero can aim at carries one. It gives the point that the
// crosshair, the target marker and aimed weapons use (the object's position plus PosUIOff) and the kind
// of target it is.
#include "core/tool_types.h"
#include "platform/behaviour.h"
#include "platform/math.h"

namespace hc {

class TargetMarker : public Behaviour {
 public:
  Vec3 PosUIOff{1, 1, 1};
  bool isNPC = false;
  ToolTypes::EnemyKind enemyType = ToolTypes::EnemyKind::Soldier;
  HC_FIELDS(TargetMarker, PosUIOff, isNPC, enemyType)
  HC_CONTENT_KEY("ArticalTag")
};

}  // namespace hc
