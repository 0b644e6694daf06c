#pragma once
// The HTTP client on Qt Network: one QNetworkAccessManager, redirects followed within the same
// origin only, no proxy, "Accept-Encoding: identity", an inactivity limit and each transfer's
// overall deadline, so that a server that stops or trickles cannot hold a transfer forever.
// HTTPS certificates are checked against the system's CA store plus an optional extra CA file.
// Qt's network access and the TLS configuration are made when the first transfer starts: making
// either loads the TLS stack, which a program that never checks for updates does without.
#include <memory>
#include <string>

#include "platform/http/http_client.h"

namespace platform {

class QtNetworkStack;

class QtHttpClient : public HttpClient {
 public:
  // A transfer that receives nothing for this long fails.
  static constexpr int kInactivityLimitMs = 30000;

  explicit QtHttpClient(std::string userAgent = "JEDI-VCL");
  ~QtHttpClient() override;
  std::unique_ptr<HttpTransfer> NewTransfer() override;

  // Trusts the PEM certificates of `path` besides the system's (a private server's own CA).
  // False when the file holds none; nothing changes then.
  bool AddCaFile(const std::string& path);

 private:
  std::string userAgent_;
  std::unique_ptr<QtNetworkStack> network_;
};

}  // namespace platform
