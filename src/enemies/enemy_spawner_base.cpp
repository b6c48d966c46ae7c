/*
 * Erases handles in place, keeping the order of those that stay; a list with nothing to drop is
 * unchanged.
 */
#include "enemies/enemy_spawner_base.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace hc {

void LeaveList(std::vector<ObjectRef>& list, const SceneObject& member) {
  ObjectRef h = member.handle();
  std::erase_if(list, [&](const ObjectRef& r) { return r == h || !r; });
}

void DropGone(std::vector<ObjectRef>& list) {
  std::erase_if(list, [](const ObjectRef& r) { return !r; });
}

}  // namespace hc
