#pragma once
// Text files of the player's data folder, read and written as UTF-8 bytes.
#include <optional>
#include <string>

namespace hc {

// The whole file, or nothing (logged) if it can't be read.
std::optional<std::string> ReadTextFile(const std::string& path);
// Replaces the file in one step (a temporary file renamed over it), creating its folder, so a crash
// leaves either the old or the new text. False, with an error logged, on failure.
bool WriteTextFile(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);

}  // namespace hc
