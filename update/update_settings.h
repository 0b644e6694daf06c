#pragma once
// What the online update needs to know of this run: the server ("UpdateServer" in section
// "Setting" of "main_config.ini": a host name with an optional ":port", no scheme; empty means no
// check is made), the key that installers must be signed with ("UpdatePublicKey", the built-in
// key when missing), the program's own version, beta and demo mode, and the folders.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "update/installer_signature.h"
#include "update/installer_version.h"

namespace update {

struct UpdateSettings {
  std::string server;  // empty: no update server configured
  bool beta = false;
  bool demo = false;
  InstallerVersion ownVersion{};
  std::optional<PublicKey> publicKey;  // none: no installer can be trusted
  std::filesystem::path installPrefix;   // where the installer installs over this copy
  std::filesystem::path downloadFolder;  // "download" of a download-only run without a folder
};

// A host name or IPv4 address with an optional ":port" (1..65535), nothing else.
bool IsValidServer(std::string_view server);
// The host part of a server setting, without its port: what a folder page names the server by.
std::string_view ServerHost(std::string_view server);

// The program's version from the build, read as four numbers.
InstallerVersion OwnVersion();

// Reads the settings of "main_config.ini" in the data folder. An invalid server counts as none.
UpdateSettings LoadUpdateSettings(bool beta, bool demo);

}  // namespace update
