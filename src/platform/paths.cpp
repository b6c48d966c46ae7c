#include "platform/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace hc {

namespace {
std::string& Override() {
  static std::string folder;
  return folder;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string HomeFolder() {
  if (std::string home = Env("HOME"); !home.empty()) return home;
  // Services and some sandboxes start the game without HOME; the account's entry still knows it.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}
}  // namespace

void SetDataFolderOverride(std::string path) { Override() = std::move(path); }

std::string DataFolder() {
  namespace fs = std::filesystem;
  if (!Override().empty()) return Override();
  if (std::string dir = Env("HEROCITY_DATA_DIR"); !dir.empty()) return dir;
  // A relative XDG_DATA_HOME is invalid by the XDG rules, and honouring it would scatter saves into
  // whatever folder the game happened to be started from.
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
    return (fs::path(xdg) / "herocity").string();
  return (fs::path(HomeFolder()) / ".local" / "share" / "herocity").string();
}

bool EnsureFolder(const std::string& path) {
  if (path.empty()) {
    log::Error("cannot create a folder with an empty name");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (!ec && std::filesystem::is_directory(path, ec)) return true;
  log::Error("cannot create folder {}: {}", path, ec ? ec.message() : "a file of that name is in the way");
  return false;
}

bool EnsureWritableFolder(const std::string& path) {
  if (!EnsureFolder(path)) return false;
  // Only trying tells: permissions, a read-only mount and a full inode table all show up here.
  std::string probe = (std::filesystem::path(path) / ".herocity-write-probe").string();
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    log::Error("the data folder {} cannot be written: {}", path, std::strerror(errno));
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace hc
