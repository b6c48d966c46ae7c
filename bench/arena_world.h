#pragma once
// The arena as every arena bench starts it: the configuration read anew (a run may have changed the
// shared copy), no listeners left from the last run, a world seeded alike, and the arena's scene built in it.
#include <functional>
#include <memory>
#include <string>

#include "core/event_center.h"
#include "core/manager_vars.h"
#include "platform/content.h"
#include "platform/world.h"

namespace hc {

// `configure` may change the configuration before anything in the scene reads it.
inline std::unique_ptr<World> MakeArenaWorld(const std::function<void(ManagerVars&)>& configure = {}) {
  Templates::Shared().EnsureLoaded();
  ManagerVars::ReplaceShared(
      ManagerVars::FromJson(ReadJsonFile(ManagerVars::ResourcePath()), ManagerVars::ResourcePath()));
  if (configure) configure(ManagerVars::GetManagerVars());
  EventCenter::Clear();
  auto world = std::make_unique<World>(WorldOptions{7});
  const std::string file = ContentRoot() + "/scenes/ArenaScene.json";
  BuildObjects(ReadJsonFile(file), file, *world);
  return world;
}

}  // namespace hc
