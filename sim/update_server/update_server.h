#pragma once
// The emulated update server on the network: HTTP/1.1 on 127.0.0.1 at a port chosen at start,
// answering GET requests from an UpdateSite (folder pages, files, redirects, faults). Each answer
// closes its connection. It runs on the UI thread's event loop, so the program that started it
// keeps serving while it waits through the pump.
#include <QObject>
#include <QTcpServer>
#include <cstdint>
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
  std::uint16_t Port() const;
  // "127.0.0.1:<port>", the value the program's "UpdateServer" setting takes.
  std::string HostName() const;
  UpdateSite& Site() { return site_; }

 private:
  void Accept();
  void ReadRequest(QTcpSocket* socket);
  void Answer(QTcpSocket* socket, const std::string& path, const std::string& host);
  void SendSlowly(QTcpSocket* socket, std::string data);

  UpdateSite& site_;
  QTcpServer server_;
};

}  // namespace sim
