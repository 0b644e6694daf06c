// The network module's side: the Qt Network parts behind the table the program looks up.
#include "app/network/network_module.h"
#include "platform/http/qt_http_client.h"
#include "sim/update_server/update_server.h"

namespace app {
namespace {

class EmulatedUpdateServer : public LocalUpdateServer {
 public:
  explicit EmulatedUpdateServer(sim::UpdateSite& site) : server_(site) {}
  bool Start() override { return server_.Start(); }
  std::string HostName() const override { return server_.HostName(); }

 private:
  sim::UpdateServer server_;
};

const NetworkModule kModule = {
    .newHttpClient = [](const std::string& userAgent) -> std::unique_ptr<platform::HttpClient> {
      return std::make_unique<platform::QtHttpClient>(userAgent);
    },
    // Every client of this table is a QtHttpClient.
    .addCaFile = [](platform::HttpClient& client, const std::string& path) {
      return static_cast<platform::QtHttpClient&>(client).AddCaFile(path);
    },
    .newUpdateServer = [](sim::UpdateSite& site) -> std::unique_ptr<LocalUpdateServer> {
      return std::make_unique<EmulatedUpdateServer>(site);
    },
};

}  // namespace
}  // namespace app

extern "C" __attribute__((visibility("default"))) const app::NetworkModule* zentak_network_module() {
  return &app::kModule;
}
