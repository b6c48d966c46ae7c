#pragma once
// The physics settings authored as content (content/physics.json), read once at start and applied to
// every live world's physics:
//   { "ignoreLayerCollisions": [ [9, 9], [3, 4] ] }
// lists the layer pairs (0..31) whose solid contacts and trigger reports are switched off. A missing file
// means no pair is switched off; a bad one is reported once, naming the file and the field, and its good
// entries still apply.
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect.h"

namespace hc {

struct PhysicsSettings {
  std::vector<std::pair<int, int>> ignoreLayerCollisions;

  // Reads the settings from a parsed file; problems go to `errors`, one line each.
  static PhysicsSettings FromJson(const Json& j, const std::string& fileName, std::vector<std::string>& errors);
  // The process's settings, read from ContentRoot()/physics.json on first use.
  static const PhysicsSettings& Shared();
  static void SetShared(PhysicsSettings s);
};

}  // namespace hc
