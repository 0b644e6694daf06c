#pragma once
// What the network module ("zentak-network.so") hands the program: its HTTP client and the
// emulated update server, both on Qt Network. The program loads the module with its first
// transfer (module_http_client.h). Module and program are built from the same tree, so the types
// on both sides are the same.
#include <memory>
#include <string>

#include "platform/http/http_client.h"

namespace sim {
class UpdateSite;
}

namespace app {

// The emulated update server as the program uses it.
class LocalUpdateServer {
 public:
  virtual ~LocalUpdateServer() = default;
  // Listens on 127.0.0.1 at a free port; false when it cannot.
  virtual bool Start() = 0;
  // "127.0.0.1:<port>".
  virtual std::string HostName() const = 0;
};

struct NetworkModule {
  std::unique_ptr<platform::HttpClient> (*newHttpClient)(const std::string& userAgent);
  // Trusts the PEM certificates of `path` besides the system's, for a client this module made;
  // false when the file holds none.
  bool (*addCaFile)(platform::HttpClient& client, const std::string& path);
  // A server of `site`, which must outlive it.
  std::unique_ptr<LocalUpdateServer> (*newUpdateServer)(sim::UpdateSite& site);
};

inline constexpr char kNetworkModuleFile[] = "zentak-network.so";
// The module's one exported function: `const NetworkModule* zentak_network_module()`.
inline constexpr char kNetworkModuleEntry[] = "zentak_network_module";

}  // namespace app
