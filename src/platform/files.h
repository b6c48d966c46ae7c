#pragma once
// Text files of the player's data folder, read and written as UTF-8 bytes.
#include <optional>
#include <string>

namespace hc {

// The most a whole-file read takes in: a file larger than this (or one that never ends, as /dev/zero) is
// refused naming it, instead of exhausting the memory.
inline constexpr size_t kMaxWholeFileBytes = size_t{256} << 20;

// The whole file, or nothing (logged) if it can't be read or holds more than `most` bytes.
std::optional<std::string> ReadTextFile(const std::string& path, size_t most = kMaxWholeFileBytes);
// The whole file into `text`; else false and `error` says why, naming the file.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error,
                   size_t most = kMaxWholeFileBytes);
// Replaces the file in one step (a temporary file of a unique name beside it, renamed over it), creating
// its folder, so a crash or a full disk leaves either the old or the new text. False, with an error
// logged, on failure. The replacement is durable when this returns true: the file and then its folder are
// synced.
bool WriteTextFile(const std::string& path, const std::string& text);
// Why a file given on the command line to be written must not be: it is one of the game's own files (its
// settings store, log, analytics or content), so writing over it would lose the player's progress or
// break the game), or not a plain file (a folder, a device). Nothing when it may be written.
std::optional<std::string> OwnFileProblem(const std::string& path, const std::string& dataFolder,
                                          const std::string& contentFolder);
// Syncs a folder's entries (made, renamed, removed files) to the disk.
bool SyncFolder(const std::string& folder);
bool FileExists(const std::string& path);

}  // namespace hc
