#pragma once
// The free-mode mission counter of the whole run. The game manager that holds it as `lv` belongs to its
// scene and is made anew by every load, so the counter is kept here between loads and handed back to each
// new game scene's manager.
namespace hc {

inline int& RunLevel() {
  static int level = 0;
  return level;
}

}  // namespace hc
