#include "platform/files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"
#include "platform/paths.h"

namespace hc {

namespace fs = std::filesystem;

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Warning("cannot read {}", path);
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  fs::path p(path);
  if (p.has_parent_path() && !EnsureFolder(p.parent_path().string())) return false;
  std::string tmp = path + ".tmp";
  {
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
      log::Error("cannot write {}", path);
      return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
      std::remove(tmp.c_str());
      log::Error("cannot write {}", path);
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

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace hc
