#pragma once
// What the online update needs to know of this run: the server ("UpdateServer" in section
// "Setting" of "main_config.ini": a host name with an optional ":port" for plain HTTP, or the
// same after "https://"; empty means no check is made), an extra CA certificate file for a
// private HTTPS server ("UpdateCaFile", PEM), the key that manifests must be signed with
// ("UpdatePublicKey", the built-in key when missing), the program's own version, beta and demo
// mode, and the folders.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "update/installer_signature.h"
#include "update/installer_version.h"

namespace update {

struct UpdateSettings {
  std::string server;  // empty: no update server configured
  std::string caFile;  // PEM certificates trusted besides the system's, for HTTPS
  bool beta = false;
  bool demo = false;
  InstallerVersion ownVersion{};
  std::optional<PublicKey> publicKey;  // none: no installer can be trusted
  std::filesystem::path installPrefix;   // where the installer installs over this copy
  std::filesystem::path privilegedHelper;  // zentak-update beside the program, run by pkexec
  std::filesystem::path downloadFolder;  // "download" of a download-only run without a folder
  // Installed from the Debian package: a newer program is shown, never installed by us.
  bool packageManaged = false;
};

// A host name or IPv4 address with an optional ":port" (1..65535), optionally after "https://";
// nothing else.
bool IsValidServer(std::string_view server);
// The host name of a server setting, without its scheme and port: what a folder page names the
// server by.
std::string_view ServerHost(std::string_view server);
// "http://host[:port]", or "https://host[:port]" for a server given with that scheme.
std::string ServerOrigin(std::string_view server);

// The program's version from the build, read as four numbers.
InstallerVersion OwnVersion();

// Reads the settings of "main_config.ini" in the data folder. An invalid server counts as none.
UpdateSettings LoadUpdateSettings(bool beta, bool demo);

}  // namespace update
