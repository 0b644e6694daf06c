#pragma once
// Whether this copy of the program was installed from the Debian package. Such a copy is
// updated by the package manager: the self-updating installer would overwrite files dpkg owns
// and leave its database wrong.
#include <filesystem>
#include <string_view>

namespace update {

inline constexpr std::string_view kDebianPackageName = "zentak";
inline constexpr const char* kDpkgInfoFolder = "/var/lib/dpkg/info";

// True when the file list that dpkg keeps for `package` in `infoFolder` names `file` (as given
// or with its links resolved, since /bin may be a link to /usr/bin).
bool OwnedByDebianPackage(const std::filesystem::path& file,
                          const std::filesystem::path& infoFolder = kDpkgInfoFolder,
                          std::string_view package = kDebianPackageName);

}  // namespace update
