/*
 * Serves an UpdateSite over real sockets on the local host, plain or with TLS, for clients outside
 * the process. Accept takes each connection, and ReadRequest collects its bytes until the blank
 * line that ends the headers. It reports every header to the site and passes a GET to Answer,
 * which writes status, headers and body and then closes. Slow responses go through SendSlowly.
 * Each connection carries one request.
 */
#include "sim/update_server/update_server.h"

#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace sim {
namespace {

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    // Other statuses keep their number but get the reason phrase "Error".
    default: return "Error";
  }
}

}  // namespace

UpdateServer::UpdateServer(UpdateSite& site)
    : site_(site), server_(std::make_unique<QTcpServer>()) {
  connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] { Accept(); });
}

UpdateServer::~UpdateServer() { server_->close(); }

// Port 0 lets the system pick a free port; Port and Setting report it once the server is
// listening.
bool UpdateServer::Start() { return server_->listen(QHostAddress::LocalHost, 0); }

bool UpdateServer::StartTls(const std::string& certificateFile, const std::string& keyFile) {
  QFile keyText(QString::fromStdString(keyFile));
  if (!keyText.open(QIODevice::ReadOnly)) return false;
  const QSslKey key(&keyText, QSsl::Ec, QSsl::Pem);
  const QList<QSslCertificate> chain =
      QSslCertificate::fromPath(QString::fromStdString(certificateFile), QSsl::Pem);
  if (key.isNull() || chain.isEmpty()) return false;
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificateChain(chain);
  configuration.setPrivateKey(key);
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients bring no certificate
  auto tls = std::make_unique<QSslServer>();
  tls->setSslConfiguration(configuration);
  // This replaces the plain server made by the constructor, so Accept must be connected again to
  // the new one. Call this instead of Start.
  server_ = std::move(tls);
  tls_ = true;
  connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] { Accept(); });
  return Start();
}

std::uint16_t UpdateServer::Port() const { return server_->serverPort(); }

std::string UpdateServer::HostName() const { return "127.0.0.1:" + std::to_string(Port()); }

std::string UpdateServer::Setting() const { return (tls_ ? "https://" : "") + HostName(); }

void UpdateServer::Accept() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    // Reparented so the sockets belong to this object; each is deleted once it disconnects.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void UpdateServer::ReadRequest(QTcpSocket* socket) {
  // Partial requests wait in the socket's "request" property between readyRead calls.
  QByteArray request = socket->property("request").toByteArray() + socket->readAll();
  const int end = request.indexOf("\r\n\r\n");
  if (end < 0) {
    if (request.size() > kMaxRequestBytes)
      socket->abort();
    else
      socket->setProperty("request", request);
    return;
  }
  // Once the headers are complete, no further reads are handled, so any later bytes on the
  // connection are ignored.
  disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
  // Splitting on '\n' leaves the '\r' at the end of each line, and the trimmed calls below remove
  // it.
  const QList<QByteArray> lines = request.left(end).split('\n');
  const QList<QByteArray> words = lines.front().trimmed().split(' ');
  std::string host;
  for (const QByteArray& line : lines.mid(1)) {
    const int colon = line.indexOf(':');
    if (colon <= 0) continue;
    const std::string name = line.left(colon).trimmed().toLower().toStdString();
    const std::string value = line.mid(colon + 1).trimmed().toStdString();
    site_.NoteHeader(name, value);
    if (name == "host") host = value;
  }
  if (words.size() != 3 || words[0] != "GET") {
    socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
    return;
  }
  Answer(socket, words[1].toStdString(), host);
}

void UpdateServer::Answer(QTcpSocket* socket, const std::string& path, const std::string& host) {
  const SiteResponse response = site_.Respond(path, host);
  // A path ending in a slash is answered as an HTML page, anything else as binary data.
  const bool page = path.empty() || path.back() == '/';
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                     Reason(response.status) + "\r\nContent-Type: " +
                     (page ? "text/html" : "application/octet-stream") + "\r\n";
  // A negative announced size sends no Content-Length, so the body ends at the close.
  if (response.announced >= 0)
    head += "Content-Length: " + std::to_string(response.announced) + "\r\n";
  // A path on this server, or an address elsewhere as the site gives it.
  if (!response.location.empty())
    head += "Location: " +
            (response.location.front() == '/'
                 ? std::string(tls_ ? "https://" : "http://") + host + response.location
                 : response.location) +
            "\r\n";
  head += "Connection: close\r\n\r\n";
  // Only sendBytes of the body are sent; with a larger announced size, the client sees the
  // connection close early.
  const std::string body = response.body.substr(0, response.sendBytes);
  if (response.slow) {
    socket->write(head.data(), qint64(head.size()));
    SendSlowly(socket, body);
    return;
  }
  const std::string all = head + body;
  socket->write(all.data(), qint64(all.size()));
  socket->disconnectFromHost();
}

void UpdateServer::SendSlowly(QTcpSocket* socket, std::string data) {
  // The timer is a child of the socket and the lambda's context is the socket, so both go away
  // with it. The guard also checks that the socket still exists.
  QPointer<QTcpSocket> guard(socket);
  auto rest = std::make_shared<std::string>(std::move(data));
  auto timer = new QTimer(socket);
  connect(timer, &QTimer::timeout, socket, [guard, rest, timer] {
    if (!guard) return;
    // Writes up to kSlowPieceBytes every kSlowGapMs and closes after the last piece.
    const std::size_t n = std::min<std::size_t>(kSlowPieceBytes, rest->size());
    guard->write(rest->data(), qint64(n));
    rest->erase(0, n);
    if (rest->empty()) {
      timer->stop();
      guard->disconnectFromHost();
    }
  });
  timer->start(kSlowGapMs);
}

}  // namespace sim
