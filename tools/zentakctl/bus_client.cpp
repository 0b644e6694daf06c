/*
 * A session-bus client for the service kServiceName. The constructor requires a connected bus and
 * registers the D-Bus types. Every request goes through Call, which blocks for the reply and turns
 * any error reply into a Refused exception. Properties and Property use the standard properties
 * interface's GetAll and Get, and Devices reads the manager's "Devices" property as object path
 * strings.
 */
#include "tools/zentakctl/bus_client.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include "dbus/bus_names.h"
#include "dbus/dbus_types.h"

namespace zentakctl {

using namespace zentak_dbus;

BusClient::BusClient() : bus_(QDBusConnection::sessionBus()) {
  // Without a bus the constructor throws, so a BusClient exists only with a connection.
  if (!bus_.isConnected())
    throw Refused("org.freedesktop.DBus.Error.NoServer",
                  "no session bus: " + bus_.lastError().message());
  // Only with a bus: without one, Qt's D-Bus module cannot describe the types and warns.
  RegisterTypes();
}

QVariantList BusClient::Call(const QString& path, const char* interface, const QString& method,
                             const QVariantList& args, int timeoutMs) {
  QDBusMessage call = QDBusMessage::createMethodCall(kServiceName, path,
                                                     QString::fromLatin1(interface), method);
  call.setArguments(args);
  // QDBus::Block waits for the reply for at most `timeoutMs`.
  const QDBusMessage reply = bus_.call(call, QDBus::Block, timeoutMs);
  if (reply.type() == QDBusMessage::ErrorMessage)
    throw Refused(reply.errorName(), reply.errorMessage());
  return reply.arguments();
}

QVariantMap BusClient::Properties(const QString& path, const char* interface) {
  const QVariantList reply =
      Call(path, kPropertiesInterface, "GetAll", {QString::fromLatin1(interface)});
  QVariantMap map;
  // GetAll's dictionary arrives as a QDBusArgument and is demarshalled into the map. An empty
  // reply gives an empty map.
  if (!reply.isEmpty()) reply.first().value<QDBusArgument>() >> map;
  return map;
}

QVariant BusClient::Property(const QString& path, const char* interface, const QString& name) {
  const QVariantList reply =
      Call(path, kPropertiesInterface, "Get", {QString::fromLatin1(interface), name});
  // Get's value arrives wrapped in a QDBusVariant and is unwrapped. An empty reply gives an
  // invalid QVariant.
  return reply.isEmpty() ? QVariant() : reply.first().value<QDBusVariant>().variant();
}

QStringList BusClient::Devices() {
  QStringList paths;
  const QVariant value = Property(kManagerPath, kManagerInterface, "Devices");
  QList<QDBusObjectPath> list;
  // The array of object paths arrives as a QDBusArgument. A value of any other type leaves the
  // list empty.
  if (value.canConvert<QDBusArgument>()) value.value<QDBusArgument>() >> list;
  for (const QDBusObjectPath& path : list) paths << path.path();
  return paths;
}

}  // namespace zentakctl
