#pragma once
// Reaching the hero's controllers (skills, melee, mech) by the names of their operations and fields, so the
// HUD works with whatever of them the scene has; what is missing is logged as not yet available.
#include <optional>
#include <string_view>

#include "platform/reflect.h"

namespace hc {

class SceneObject;
class Behaviour;

// Runs the named operation on the first behaviour at or below `root` that has it. False (with the log line
// "<name>: not yet available") when there is none.
bool CallBelow(SceneObject* root, std::string_view operation, std::optional<int> argument = std::nullopt);
// The first behaviour at or below `root` with an authored field of that name, or null.
Behaviour* FindWithField(SceneObject* root, std::string_view field);
// Sets that field from its content form; false (and the not-available line) when no behaviour has it.
bool SetFieldBelow(SceneObject* root, std::string_view field, const Json& value);

}  // namespace hc
