#pragma once
// The program's HTTP client: its transfers are made by the network module, which is loaded when
// the first transfer starts (a transfer object made earlier, as the update engine makes its two
// at start-up, costs nothing until then). Without the module every transfer fails, saying why.
#include <memory>
#include <string>

#include "app/network/network_module.h"
#include "platform/http/http_client.h"

namespace app {

// The module, loaded on the first call: beside the executable (the build tree, a portable copy),
// in the installation's library folder, or in the resource folder. Null, reported once on stderr,
// when none loads.
const NetworkModule* LoadNetworkModule();

class ModuleHttpClient : public platform::HttpClient {
 public:
  using Loader = const NetworkModule* (*)();
  explicit ModuleHttpClient(std::string userAgent = "JEDI-VCL", Loader load = LoadNetworkModule);
  ~ModuleHttpClient() override;
  // The PEM certificates of `path` (a private server's own CA) are trusted besides the system's
  // from the first transfer on; a file holding none is reported on stderr then.
  void SetCaFile(std::string path) { caFile_ = std::move(path); }
  std::unique_ptr<platform::HttpTransfer> NewTransfer() override;

  // The module's client, made with the first transfer; null without the module.
  platform::HttpClient* Loaded();

 private:
  std::string userAgent_;
  Loader load_;
  std::string caFile_;
  std::unique_ptr<platform::HttpClient> client_;
};

}  // namespace app
