#pragma once
// The HTTP client on Qt Network: one QNetworkAccessManager, redirects followed, no proxy, an
// inactivity limit so that a server that stops sending cannot hold a transfer forever.
#include <QNetworkAccessManager>
#include <memory>

#include "platform/http/http_client.h"

namespace platform {

class QtHttpClient : public HttpClient {
 public:
  // A transfer that receives nothing for this long fails.
  static constexpr int kInactivityLimitMs = 30000;

  explicit QtHttpClient(std::string userAgent = "JEDI-VCL");
  std::unique_ptr<HttpTransfer> NewTransfer() override;

 private:
  QNetworkAccessManager manager_;
  std::string userAgent_;
};

}  // namespace platform
