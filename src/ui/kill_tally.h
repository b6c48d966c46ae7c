#pragma once
// The kills a player sees, by the kind of enemy: an enemy alive at one look and lying dead (no hit points
// left) at a later one. It looks at the end of each frame, before the frame's removals, so an enemy that
// dies and is removed in the same frame (a helicopter vanishes the moment it dies) is seen dead too.
// Enemies that leave alive (a squad cleared when the hero walks off, a passer-by switched off with its
// district, a scene change) are not kills.
//
//   KillTally& kills = world.Service<KillTally>();   // looks from the next frame on
//   kills.kills();                                   // 14
//   kills.byKind();                                  // {"Soldier": 12, "Helicopter": 2, ...}
#include <map>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/world_system.h"

namespace hc {

class KillTally : public WorldSystem {
 public:
  explicit KillTally(World& world) : world_(world) {}
  const std::map<std::string, int>& byKind() const { return byKind_; }
  int kills() const { return kills_; }
  int alive() const { return static_cast<int>(alive_.size()); }
  void EndFrame() override;

  // "Soldier(Clone)" and "Soldier (3)" are both soldiers.
  static std::string KindOf(const SceneObject& o);

 private:
  struct Seen {
    ObjectRef enemy;
    std::string kind;
  };
  World& world_;
  std::vector<Seen> alive_;
  std::vector<Seen> scratch_;
  std::map<std::string, int> byKind_;
  int kills_ = 0;
};

}  // namespace hc
