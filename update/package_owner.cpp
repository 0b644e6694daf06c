/*
 * Scans dpkg's info folder for the package's file lists and reports whether any line of one equals
 * the file's path, either as given or after weakly_canonical resolution.
 */
#include "update/package_owner.h"

#include <fstream>
#include <string>

namespace update {

bool OwnedByDebianPackage(const std::filesystem::path& file,
                          const std::filesystem::path& infoFolder, std::string_view package) {
  std::error_code ec;
  // On failure ec is set and resolved comes back empty, so only the path as given is compared; an
  // unreadable info folder likewise yields no entries and false.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
  // A package of one architecture lists its files as "name.list"; with Multi-Arch: same, as
  // "name:arch.list".
  for (const auto& entry : std::filesystem::directory_iterator(infoFolder, ec)) {
    const std::string name = entry.path().filename().string();
    const bool ours = name == std::string(package) + ".list" ||
                      (name.starts_with(std::string(package) + ":") && name.ends_with(".list"));
    if (!ours) continue;
    std::ifstream list(entry.path());
    for (std::string line; std::getline(list, line);)
      if (line == file.string() || (!resolved.empty() && line == resolved.string())) return true;
  }
  return false;
}

}  // namespace update
