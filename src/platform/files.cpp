#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"
#include "platform/paths.h"

namespace hc {

namespace fs = std::filesystem;

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error, size_t most) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  // Read in pieces against the cap, since a device or a pipe has no size to ask for first.
  text.clear();
  char piece[1 << 16];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    if (text.size() + static_cast<size_t>(in.gcount()) > most) {
      error = path + ": larger than the " + std::to_string(most >> 20) + " MB a file may be";
      text.clear();
      return false;
    }
    text.append(piece, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) {
    error = path + ": reading failed part way";
    text.clear();
    return false;
  }
  return true;
}

std::optional<std::string> ReadTextFile(const std::string& path, size_t most) {
  std::string text, error;
  if (!ReadWholeFile(path, text, error, most)) {
    log::Warning("{}", error);
    return std::nullopt;
  }
  return text;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  fs::path p(path);
  if (p.has_parent_path() && !EnsureFolder(p.parent_path().string())) return false;
  // A name of its own beside the file (same file system, so the rename is one step), never one another
  // writer of the same file could be using.
  std::string tmp = path + ".XXXXXX";
  {
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
      log::Error("cannot write {}: {}", path, std::strerror(errno));
      return false;
    }
    ::fchmod(fd, 0644);
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
      ::close(fd);
      std::remove(tmp.c_str());
      log::Error("cannot write {}", path);
      return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    const int err = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
      std::remove(tmp.c_str());
      log::Error("cannot write {}: {}", path, std::strerror(err ? err : errno));
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    std::remove(tmp.c_str());
    log::Error("cannot replace {}: {}", path, ec.message());
    return false;
  }
  // The rename is only in the folder's entries until the folder itself reaches the disk; before that a
  // power cut can bring back the old file or none.
  std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  if (!SyncFolder(folder)) {
    log::Error("cannot make {} durable: syncing its folder failed: {}", path, std::strerror(errno));
    return false;
  }
  return true;
}

bool SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int rc = fsync(fd);
  int err = errno;
  ::close(fd);
  // Some file systems cannot sync a folder at all; there is nothing more to do for them.
  if (rc != 0 && err != EINVAL && err != ENOTSUP) {
    errno = err;
    return false;
  }
  return true;
}

std::optional<std::string> OwnFileProblem(const std::string& path, const std::string& dataFolder,
                                          const std::string& contentFolder) {
  std::error_code ec;
  // Both sides with their links resolved, so another spelling of the same file (a "..", a symbolic link)
  // is caught too; an existing file is also compared as a file (a hard link).
  auto resolved = [](const fs::path& p) {
    std::error_code e;
    fs::path r = fs::weakly_canonical(fs::absolute(p, e), e);
    return e ? fs::absolute(p, e).lexically_normal() : r;
  };
  const fs::path target = resolved(path);
  if (fs::is_directory(target, ec)) return path + " is a folder";
  // Outputs replace the file by a rename, which on a device or a pipe would replace the node itself.
  if (fs::exists(target, ec) && !fs::is_regular_file(target, ec)) return path + " is not a regular file";
  auto sameFile = [&](const fs::path& own) {
    std::error_code e;
    if (resolved(own) == target) return true;
    return fs::exists(own, e) && fs::exists(target, e) && fs::equivalent(own, target, e);
  };
  const fs::path data = dataFolder.empty() ? fs::path() : fs::path(dataFolder);
  if (!data.empty()) {
    const char* own[] = {"settings.sqlite", "settings.sqlite-wal", "settings.sqlite-shm", "settings.sqlite-journal",
                         "herocity.log",    "herocity.1.log",      "herocity.2.log",      "herocity.3.log",
                         "herocity.start.log", "analytics.jsonl"};
    for (const char* name : own)
      if (sameFile(data / name))
        return path + " is the game's own " + name + " in its data folder " + dataFolder +
               "; writing over it would lose the player's data";
  }
  if (!contentFolder.empty()) {
    fs::path content = resolved(contentFolder);
    if (content.filename().empty()) content = content.parent_path();
    auto [c, t] = std::mismatch(content.begin(), content.end(), target.begin(), target.end());
    if (c == content.end()) return path + " is inside the game's content folder " + contentFolder;
  }
  return std::nullopt;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace hc
