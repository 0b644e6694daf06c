#pragma once
// zentakctl's side of the session bus: calls to the running program (which D-Bus activation
// starts when it is not running), its properties, and its refusals as exceptions that carry the
// error name and message.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <stdexcept>

namespace zentakctl {

// A refusal or failure of the program (exit status 1).
struct Refused : std::runtime_error {
  Refused(QString name, const QString& message)
      : std::runtime_error(message.toStdString()), errorName(std::move(name)) {}
  QString errorName;
};

// Wrong use of the command line (exit status 2).
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class BusClient {
 public:
  BusClient();

  // Calls `method` of `interface` at `path`; the reply's arguments. Throws Refused.
  QVariantList Call(const QString& path, const char* interface, const QString& method,
                    const QVariantList& args = {}, int timeoutMs = kCallTimeoutMs);
  QVariantMap Properties(const QString& path, const char* interface);
  QVariant Property(const QString& path, const char* interface, const QString& name);

  // The device objects in order.
  QStringList Devices();

  static constexpr int kCallTimeoutMs = 30000;

 private:
  QDBusConnection bus_;
};

}  // namespace zentakctl
