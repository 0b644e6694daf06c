/*
 * Reads installer versions from file names with the firmware name scanner, compares them and turns
 * them to and from text.
 */
#include "update/installer_version.h"

#include <climits>
#include <cstdio>

#include "device/firmware/file_name_scan.h"
#include "update/update_names.h"

namespace update {

bool IsNewer(const InstallerVersion& a, const InstallerVersion& b) { return a > b; }

std::optional<InstallerVersion> ReadInstallerVersion(std::string_view pattern,
                                                     std::string_view name) {
  const device::firmware::FileNameScan scan = device::firmware::ScanFileName(pattern, name);
  if (scan.Assigned() == 0) return std::nullopt;
  // When the whole pattern was matched but text is left after it, such as a trailing ".sig", the
  // name is refused.
  if (scan.complete && scan.consumed != name.size()) return std::nullopt;
  InstallerVersion version{};
  for (std::size_t i = 0; i < version.size() && i < scan.Assigned(); ++i)
    version[i] = scan.values[i] > unsigned(INT_MAX) ? INT_MAX : int(scan.values[i]);
  return version;
}

std::string InstallerName(bool demo, const InstallerVersion& v) {
  char name[160];
  if (demo)
    std::snprintf(name, sizeof name, kDemoInstallerPattern, v[0], v[1], v[2], v[3]);
  else
    std::snprintf(name, sizeof name, kInstallerPattern, v[0], v[1], v[2], v[3]);
  return name;
}

InstallerVersion ParseVersionText(std::string_view text) {
  InstallerVersion version{};
  std::size_t part = 0;
  for (char c : text) {
    // Any other character, a fifth part, or a digit once the number has reached INT_MAX / 10 ends
    // the parse; "1.2.3" leaves the fourth number 0.
    if (c == '.') {
      if (++part == version.size()) break;
    } else if (c >= '0' && c <= '9' && version[part] < INT_MAX / 10) {
      version[part] = version[part] * 10 + (c - '0');
    } else {
      break;
    }
  }
  return version;
}

std::string VersionString(const InstallerVersion& v) {
  return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
         std::to_string(v[3]);
}

}  // namespace update
