#pragma once
// The free-mode mission counter of the whole run. The game manager that holds it as `lv` belongs to its
// scene and is made anew by every load, so the counter is kept here between loads and handed back to each
// new game scene's manager.
namespace hc {

inline int& RunLevel() {
  static int level = 0;
  return level;
}

// The level-list entry (from 0) of the mission level last finished, -1 before any: its reward is the one
// the complete panel pays, the one the level list showed for it.
inline int& ClearedLevel() {
  static int level = -1;
  return level;
}

}  // namespace hc
