#pragma once
// How often each mechanic a player can see happened in this world: the game counts at the place where the
// thing happens (the hero leaves the ground, a salvo leaves its launchers, a gift is claimed), never where
// something asks for it, so a press that does nothing counts nothing. The bot's report shows the counts.
//
//   FeatureTally::Note(world(), "takeOff");            // in game code, where the hero leaves the ground
//   world.Service<FeatureTally>().counts();           // {"takeOff": 3, "skillCast:4": 1, ...}
#include <map>
#include <string>
#include <string_view>

#include "platform/world_system.h"

namespace hc {

class World;

// The game-over panel coming up for real: the deaths of a run.
inline constexpr std::string_view kGameOverShown = "gameOverShown";

class FeatureTally : public WorldSystem {
 public:
  explicit FeatureTally(World&) {}
  void Count(std::string_view feature, int times = 1);
  int count(std::string_view feature) const;
  const std::map<std::string, int, std::less<>>& counts() const { return counts_; }

  // Counts in the world's tally.
  static void Note(World& world, std::string_view feature, int times = 1);

 private:
  std::map<std::string, int, std::less<>> counts_;
};

}  // namespace hc
