#pragma once
// Text files of the player's data folder, read and written as UTF-8 bytes.
#include <optional>
#include <string>

namespace hc {

// The whole file, or nothing (logged) if it can't be read.
std::optional<std::string> ReadTextFile(const std::string& path);
// Replaces the file in one step (a temporary file renamed over it), creating its folder, so a crash
// leaves either the old or the new text. False, with an error logged, on failure.
// The replacement is durable when this returns true: the file and then its folder are synced.
bool WriteTextFile(const std::string& path, const std::string& text);
// Syncs a folder's entries (made, renamed, removed files) to the disk.
bool SyncFolder(const std::string& folder);
bool FileExists(const std::string& path);

}  // namespace hc
