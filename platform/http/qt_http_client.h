#pragma once
// The HTTP client on Qt Network: one QNetworkAccessManager, redirects followed within the same
// origin only, no proxy, "Accept-Encoding: identity", an inactivity limit and each transfer's
// overall deadline, so that a server that stops or trickles cannot hold a transfer forever.
// HTTPS certificates are checked against the system's CA store plus an optional extra CA file.
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <memory>

#include "platform/http/http_client.h"

namespace platform {

class QtHttpClient : public HttpClient {
 public:
  // A transfer that receives nothing for this long fails.
  static constexpr int kInactivityLimitMs = 30000;

  explicit QtHttpClient(std::string userAgent = "JEDI-VCL");
  std::unique_ptr<HttpTransfer> NewTransfer() override;

  // Trusts the PEM certificates of `path` besides the system's (a private server's own CA).
  // False when the file holds none; nothing changes then.
  bool AddCaFile(const std::string& path);

 private:
  QNetworkAccessManager manager_;
  std::string userAgent_;
  QSslConfiguration ssl_;
};

}  // namespace platform
