#include "platform/runtime_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace platform {

bool EnsurePrivateDir(const fs::path& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

std::optional<fs::path> PrivateRuntimeDir() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    fs::path dir = fs::path(runtime) / "zentak";
    if (EnsurePrivateDir(dir)) return dir;
  }
  // Without a runtime folder: one below the user's own cache folder. A fixed name in /tmp would
  // be open to every user, who could make it first and so keep the program from starting.
  fs::path cache;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
    cache = xdg;
  else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    cache = fs::path(home) / ".cache";
  else
    return std::nullopt;
  std::error_code ec;
  fs::create_directories(cache, ec);
  if (!EnsurePrivateDir(cache / "zentak") || !EnsurePrivateDir(cache / "zentak" / "run"))
    return std::nullopt;
  return cache / "zentak" / "run";
}

}  // namespace platform
