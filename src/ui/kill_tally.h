#pragma once
// Counts the kills a player sees: an enemy alive at one look and lying dead (no hit points left) at the
// next. Enemies that leave alive (a squad cleared when the hero walks off, a passer-by switched off with its
// district) are not kills. Look once a frame.
#include <vector>

#include "platform/handle.h"

namespace hc {

class World;

class KillTally {
 public:
  void Observe(World& world);
  int kills() const { return kills_; }
  int alive() const { return static_cast<int>(alive_.size()); }

 private:
  std::vector<ObjectRef> alive_;
  int kills_ = 0;
};

}  // namespace hc
