/*
 * Adds up counts by feature name, in a tally that each world holds as a service.
 */
#include "core/feature_tally.h"

#include "platform/world.h"

namespace hc {

void FeatureTally::Count(std::string_view feature, int times) {
  // The map's transparent comparison searches by view; a string is built only for a new name.
  auto it = counts_.find(feature);
  if (it == counts_.end()) it = counts_.emplace(std::string(feature), 0).first;
  it->second += times;
}

int FeatureTally::count(std::string_view feature) const {
  auto it = counts_.find(feature);
  return it == counts_.end() ? 0 : it->second;
}

void FeatureTally::Note(World& world, std::string_view feature, int times) {
  world.Service<FeatureTally>().Count(feature, times);
}

}  // namespace hc
