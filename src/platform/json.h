#pragma once
// JSON for content, field lists and saves. A file that reads or builds JSON itself includes this header
// rather than counting on an engine header to bring it along.
#include <nlohmann/json.hpp>

namespace hc {
using Json = nlohmann::json;
}  // namespace hc
