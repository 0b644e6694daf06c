/*
 * Finds and creates the private cache folder where downloads are staged, makes a fresh uniquely
 * named folder in it for each installer, and clears such folders left from earlier runs.
 */
#include "update/staging_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <system_error>

#include "platform/runtime_dir.h"

namespace update {

std::optional<std::filesystem::path> StagingRootPath() {
  // Only absolute values are used, so a relative XDG_CACHE_HOME falls back to HOME.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "zentak";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::filesystem::path(home) / ".cache" / "zentak";
  return std::nullopt;
}

std::optional<std::filesystem::path> StagingRoot() {
  const std::optional<std::filesystem::path> root = StagingRootPath();
  if (!root) return std::nullopt;
  std::error_code ec;
  // Errors here are ignored because EnsurePrivateDir decides whether the root is usable.
  std::filesystem::create_directories(root->parent_path(), ec);
  if (!platform::EnsurePrivateDir(*root)) return std::nullopt;
  return root;
}

std::filesystem::path MakeStagingFolder() {
  const std::optional<std::filesystem::path> root = StagingRoot();
  if (!root) return {};
  std::string pattern = (*root / "zentak-update-XXXXXX").string();
  // mkdtemp replaces the X's in place and creates the folder with mode 0700.
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

void RemoveStaleStaging(const std::filesystem::path& root) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Symlinks are skipped so that remove_all never works through a link.
    if (name.rfind("zentak-update-", 0) == 0 && it->is_directory(ec) && !it->is_symlink(ec)) {
      std::error_code ignored;
      std::filesystem::remove_all(it->path(), ignored);
    }
  }
}

}  // namespace update
