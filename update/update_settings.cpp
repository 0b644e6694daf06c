#include "update/update_settings.h"

#include "common/ascii_text.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "update/package_owner.h"

namespace update {

namespace {

constexpr std::string_view kHttpsScheme = "https://";

bool HasHttpsScheme(std::string_view server) {
  return server.size() >= kHttpsScheme.size() &&
         ascii::EqualsIgnoringCase(server.substr(0, kHttpsScheme.size()), kHttpsScheme);
}

// "host[:port]": the setting without its scheme.
std::string_view WithoutScheme(std::string_view server) {
  return HasHttpsScheme(server) ? server.substr(kHttpsScheme.size()) : server;
}

}  // namespace

std::string_view ServerHost(std::string_view server) {
  server = WithoutScheme(server);
  // The host ends at the first ':'. "host:8080" gives "host", and a setting without a colon is
  // entirely host.
  return server.substr(0, server.find(':'));
}

std::string ServerOrigin(std::string_view server) {
  return (HasHttpsScheme(server) ? "https://" : "http://") + std::string(WithoutScheme(server));
}

bool IsValidServer(std::string_view server) {
  server = WithoutScheme(server);
  const std::size_t colon = server.find(':');
  const std::string_view host = ServerHost(server);
  // Only the first character is checked for '.' and '-'.
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
  for (char c : host)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '-'))
      return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = server.substr(colon + 1);
  // Five digits at most keeps value small enough for long. "host:0" and "host:" fail, and
  // "host:65535" passes.
  if (port.empty() || port.size() > 5) return false;
  long value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

InstallerVersion OwnVersion() { return ParseVersionText(ZENTAK_VERSION); }

UpdateSettings LoadUpdateSettings(bool beta, bool demo) {
  UpdateSettings settings;
  settings.beta = beta;
  settings.demo = demo;
  settings.ownVersion = OwnVersion();
  const std::filesystem::path config = paths::DataFile("main_config.ini");
  const std::string server = ini::ReadValue(config, "Setting", "UpdateServer").value_or("");
  if (IsValidServer(server)) settings.server = server;
  const std::string key = ini::ReadValue(config, "Setting", "UpdatePublicKey").value_or("");
  // An empty setting uses the built-in key. publicKey is an optional and receives whatever
  // ParsePublicKey returns.
  settings.publicKey = ParsePublicKey(key.empty() ? std::string_view(kDefaultPublicKeyHex) : key);
  settings.caFile = ini::ReadValue(config, "Setting", "UpdateCaFile").value_or("");
  // The install prefix is one level above the executable's folder: "/opt/app/bin" gives
  // "/opt/app".
  settings.installPrefix = paths::ExecutableDir().parent_path();
  settings.privilegedHelper = paths::ExecutableDir() / "zentak-update";
  settings.downloadFolder = paths::DataFile("download");
  settings.packageManaged = OwnedByDebianPackage(paths::ExecutableDir() / "zentak");
  return settings;
}

}  // namespace update
