#pragma once
// Installer versions: four numbers read from an installer's file name with the installer
// pattern, compared first number first.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace update {

using InstallerVersion = std::array<int, 4>;

// True when `a` is newer than `b`.
bool IsNewer(const InstallerVersion& a, const InstallerVersion& b);

// The version of an installer name: at least the first number must be read (missing ones are
// 0). A name that carries more after the whole pattern (the installer's ".sig", a ".part") is no
// installer.
std::optional<InstallerVersion> ReadInstallerVersion(std::string_view pattern,
                                                     std::string_view name);

// The installer name of `version` made with one of the two fixed installer patterns.
std::string InstallerName(bool demo, const InstallerVersion& version);

// "1.2.3" or "1.2.3.4": the program's own version; missing numbers are 0.
InstallerVersion ParseVersionText(std::string_view text);
std::string VersionString(const InstallerVersion& version);

}  // namespace update
