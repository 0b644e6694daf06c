/*
 * Implements HttpClient on Qt's network stack. A QtNetworkStack shared by all transfers makes the
 * QNetworkAccessManager and the TLS configuration on first use. Each QtHttpTransfer runs one
 * QNetworkReply at a time, and reply signals reach Headers, Read and Finished only while that
 * reply is still reply_, so a stopped reply's late signals are ignored. A transfer ends either in
 * End, which detaches the reply and calls onFinished once, or in Stop, which calls no handler.
 * Transfers hold references to their client's stack and user agent, so the client must outlive
 * them.
 */
#include "platform/http/qt_http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <optional>

namespace platform {

class QtNetworkStack {
 public:
  QNetworkAccessManager& Manager() {
    Make();
    return *manager_;
  }
  const QSslConfiguration& Ssl() {
    Make();
    return *ssl_;
  }
  // Certificates added before the first use are applied in Make; later ones go straight into ssl_.
  void AddCaCertificates(const QList<QSslCertificate>& certificates) {
    extraCas_ += certificates;
    if (ssl_) ssl_->addCaCertificates(certificates);
  }

 private:
  void Make() {
    if (manager_) return;
    manager_ = std::make_unique<QNetworkAccessManager>();
    // The system proxy settings are never consulted.
    manager_->setProxy(QNetworkProxy::NoProxy);
    ssl_ = QSslConfiguration::defaultConfiguration();
    ssl_->setPeerVerifyMode(QSslSocket::VerifyPeer);
    ssl_->addCaCertificates(extraCas_);
  }

  std::unique_ptr<QNetworkAccessManager> manager_;
  std::optional<QSslConfiguration> ssl_;
  QList<QSslCertificate> extraCas_;
};

namespace {

class QtHttpTransfer : public HttpTransfer {
 public:
  // userAgent_ refers to the client's string and is not copied.
  QtHttpTransfer(QtNetworkStack& network, const std::string& userAgent)
      : network_(network), userAgent_(userAgent) {
    deadline_.setSingleShot(true);
    // Fires only while a reply is running, and then ends it through Fail, which still calls
    // onFinished.
    QObject::connect(&deadline_, &QTimer::timeout, [this] {
      if (reply_) Fail("the transfer took longer than its time limit");
    });
  }
  ~QtHttpTransfer() override { Stop(); }

  void Start(const std::string& url, Handlers handlers) override {
    // A running transfer ends silently, without its handlers being called.
    Stop();
    handlers_ = std::move(handlers);
    outcome_ = {};
    headersSeen_ = false;
    QNetworkRequest request(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(userAgent_));
    // Another origin is refused before anything is asked of it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    // Sizes are checked against the file's: no compressed body.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setSslConfiguration(network_.Ssl());
    request.setTransferTimeout(QtHttpClient::kInactivityLimitMs);
    QNetworkReply* reply = network_.Manager().get(request);
    reply_ = reply;
    // QTimer takes an int, so longer limits are clamped: 3,000,000,000 ms becomes INT_MAX.
    if (handlers_.deadlineMs > 0) deadline_.start(int(std::min<std::int64_t>(handlers_.deadlineMs, INT_MAX)));
    // Each connection dies with its reply, and the reply == reply_ test drops signals from a reply
    // that was replaced.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply] {
      if (reply == reply_) Headers();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] {
      if (reply == reply_) Read();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [this, reply](qint64 received, qint64 total) {
                       if (reply == reply_ && handlers_.onProgress)
                         handlers_.onProgress(std::uint64_t(received), total);
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
      if (reply == reply_) Finished();
    });
  }

  // reply_ is cleared and the reply disconnected before abort, so the finished signal that abort
  // may emit reaches no handler.
  void Stop() override {
    deadline_.stop();
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect();
    reply->abort();
    network_.Manager().clearConnectionCache();
    // Deleted later, since Stop may run inside one of the reply's own signals.
    reply->deleteLater();
  }

  bool Running() const override { return reply_ != nullptr; }

 private:
  // Only a success status carries a body we want; redirects were followed already.
  bool StatusOk() const {
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200 && status.toInt() < 300;
  }

  void Headers() {
    // headersSeen_ makes onHeaders run at most once; replies without a success status never reach
    // it.
    if (headersSeen_ || !StatusOk()) return;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) {
      // Metadata may come in steps; only a reply with its status decided counts.
      if (!reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return;
    }
    headersSeen_ = true;
    outcome_.announced = length.isValid() ? length.toLongLong() : -1;
    // Fail ends the transfer and clears reply_.
    if (handlers_.onHeaders && !handlers_.onHeaders(outcome_.announced)) Fail("refused size");
  }

  void Read() {
    if (!StatusOk()) return;
    Headers();
    // reply_ becomes null when a handler stops or fails the transfer, which ends the loop. Data is
    // read in pieces of at most 64 KiB.
    while (reply_ && reply_->bytesAvailable() > 0) {
      const QByteArray piece = reply_->read(64 * 1024);
      // A piece counts as received before onData sees it, even when the handler refuses it.
      outcome_.received += std::uint64_t(piece.size());
      if (handlers_.onData &&
          !handlers_.onData(std::string_view(piece.constData(), std::size_t(piece.size())))) {
        Fail("refused data");
        return;
      }
    }
  }

  void Finished() {
    // Delivers the bytes that arrived with the end before the outcome is decided.
    if (reply_->error() == QNetworkReply::NoError && StatusOk()) Read();
    if (!reply_) return;  // stopped from inside a handler
    QNetworkReply* reply = reply_;
    outcome_.finalUrl = reply->url().toString(QUrl::FullyEncoded).toStdString();
    outcome_.ok = reply->error() == QNetworkReply::NoError && StatusOk();
    if (!outcome_.ok) {
      // toInt gives 0 when the reply carries no status.
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      outcome_.error = reply->error() != QNetworkReply::NoError
                           ? reply->errorString().toStdString()
                           : "HTTP status " + std::to_string(status);
    }
    End();
  }

  // A handler refused the transfer: it ends as failed, its end still reported.
  void Fail(const char* why) {
    // Callers reach Fail only while reply_ is set.
    QNetworkReply* reply = reply_;
    // Disconnected first, so the finished signal from abort does not run Finished.
    reply->disconnect();
    reply->abort();
    // An aborted reply's connection must not serve the next transfer: Qt may hand it a
    // connection that is still closing, which fails that transfer.
    network_.Manager().clearConnectionCache();
    outcome_.ok = false;
    outcome_.error = why;
    outcome_.finalUrl = reply->url().toString(QUrl::FullyEncoded).toStdString();
    End();
  }

  void End() {
    deadline_.stop();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect();
    reply->deleteLater();
    // The handler may start the next transfer on this object.
    Handlers handlers = std::move(handlers_);
    const HttpOutcome outcome = outcome_;
    if (handlers.onFinished) handlers.onFinished(outcome);
  }

  QtNetworkStack& network_;
  const std::string& userAgent_;
  QTimer deadline_;
  Handlers handlers_;
  HttpOutcome outcome_;
  bool headersSeen_ = false;
  QNetworkReply* reply_ = nullptr;
};

}  // namespace

QtHttpClient::QtHttpClient(std::string userAgent)
    : userAgent_(std::move(userAgent)), network_(std::make_unique<QtNetworkStack>()) {}

QtHttpClient::~QtHttpClient() = default;

std::unique_ptr<HttpTransfer> QtHttpClient::NewTransfer() {
  return std::make_unique<QtHttpTransfer>(*network_, userAgent_);
}

// False when the file gives no PEM certificates; nothing is added then.
bool QtHttpClient::AddCaFile(const std::string& path) {
  const QList<QSslCertificate> certificates =
      QSslCertificate::fromPath(QString::fromStdString(path), QSsl::Pem);
  if (certificates.isEmpty()) return false;
  network_->AddCaCertificates(certificates);
  return true;
}

}  // namespace platform
