#pragma once
// The emulated update server on the network: HTTP/1.1 (or HTTPS with a certificate the test
// makes) on 127.0.0.1 at a port chosen at start,
// answering GET requests from an UpdateSite (folder pages, files, redirects, faults). Each answer
// closes its connection. It runs on the UI thread's event loop, so the program that started it
// keeps serving while it waits through the pump.
#include <QObject>
#include <QTcpServer>
#include <cstdint>
#include <memory>
#include <string>

#include "sim/update_server/update_site.h"

class QTcpSocket;

namespace sim {

class UpdateServer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxRequestBytes = 16 * 1024;
  static constexpr int kSlowPieceBytes = 512;
  static constexpr int kSlowGapMs = 50;

  explicit UpdateServer(UpdateSite& site);
  ~UpdateServer() override;

  // Listens on 127.0.0.1 at a free port; false when it cannot.
  bool Start();
  // The same over TLS with the PEM certificate chain and EC private key of these files.
  bool StartTls(const std::string& certificateFile, const std::string& keyFile);
  std::uint16_t Port() const;
  // "127.0.0.1:<port>", as the folder page names the host.
  std::string HostName() const;
  // The value the program's "UpdateServer" setting takes: the host name, after "https://" for
  // a server started with TLS.
  std::string Setting() const;
  UpdateSite& Site() { return site_; }

 private:
  void Accept();
  void ReadRequest(QTcpSocket* socket);
  void Answer(QTcpSocket* socket, const std::string& path, const std::string& host);
  void SendSlowly(QTcpSocket* socket, std::string data);

  UpdateSite& site_;
  std::unique_ptr<QTcpServer> server_;
  bool tls_ = false;
};

}  // namespace sim
