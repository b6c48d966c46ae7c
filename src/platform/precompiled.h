#pragma once
// Compiled once per program and put in front of every file: the large library headers almost every game
// file reaches through the engine headers (JSON for field lists, the maths, the log's formatting). Only
// headers that rarely change belong here, so editing the engine does not rebuild this.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>
