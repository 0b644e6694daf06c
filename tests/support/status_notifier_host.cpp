/*
 * Builds a test tray out of two D-Bus connections to one bus. A Watcher object, exported on the
 * connection "tray-watcher" and served from thread_, collects item registrations.
 * StatusNotifierHost reads those items back over the connection "tray-host" as a panel would, and
 * Property, Icon, Menu, ClickMenuEntry and Activate all go through Call. Items are "service/path"
 * strings, which are split at the first '/'. The destructor takes the watcher off the bus before
 * it stops the thread, and the thread's end deletes the watcher.
 */
#include "tests/support/status_notifier_host.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMutexLocker>
#include <QtEndian>

namespace tray_test {

namespace {
const QString kWatcherService = "org.kde.StatusNotifierWatcher";
const QString kWatcherPath = "/StatusNotifierWatcher";
const QString kItemInterface = "org.kde.StatusNotifierItem";
const QString kMenuInterface = "com.canonical.dbusmenu";
// The time limit for each call that Call makes.
constexpr int kCallTimeoutMs = 5000;
}  // namespace

// The watcher as panels run it: items register by service name (or by object path, the
// service then being the caller); a host is always there.
class Watcher : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
  Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)

 public:
  QStringList RegisteredStatusNotifierItems() const {
    // Items reads this from the test's thread while registrations append to it from the watcher's
    // thread, which is why the mutex is needed.
    QMutexLocker lock(&mutex_);
    return items_;
  }
  bool IsStatusNotifierHostRegistered() const { return true; }
  int ProtocolVersion() const { return 0; }

 public slots:
  // QtDBus fills the trailing QDBusMessage with the incoming call, which supplies the caller's
  // name; it is not a D-Bus argument.
  void RegisterStatusNotifierItem(const QString& serviceOrPath, const QDBusMessage& message) {
    const bool isPath = serviceOrPath.startsWith('/');
    // Registering "org.x.App" yields "org.x.App/StatusNotifierItem". Registering the path "/tray"
    // from the caller ":1.42" yields ":1.42/tray".
    const QString item = (isPath ? message.service() : serviceOrPath) +
                         (isPath ? serviceOrPath : QString("/StatusNotifierItem"));
    {
      QMutexLocker lock(&mutex_);
      // A repeated registration is stored once, but the signal is still emitted each time.
      if (!items_.contains(item)) items_.append(item);
    }
    emit StatusNotifierItemRegistered(item);
  }
  void RegisterStatusNotifierHost(const QString&) { emit StatusNotifierHostRegistered(); }

 signals:
  void StatusNotifierItemRegistered(const QString& item);
  void StatusNotifierItemUnregistered(const QString& item);
  void StatusNotifierHostRegistered();

 private:
  mutable QMutex mutex_;
  QStringList items_;
};

StatusNotifierHost::StatusNotifierHost(const std::string& address)
    : client_(QDBusConnection::connectToBus(QString::fromStdString(address), "tray-host")) {
  // Made without a parent so that moveToThread can move it. The finished connection then deletes
  // it in its own thread once thread_ stops.
  watcher_ = new Watcher;
  watcher_->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, watcher_, &QObject::deleteLater);
  thread_.start();
  // Registered from the watcher's own thread, which serves it.
  bool registered = false;
  // The blocking connection makes the constructor wait until the lambda has run on thread_. That
  // keeps the captured references to `registered` and `address` valid, and it ties the
  // "tray-watcher" connection to that thread.
  QMetaObject::invokeMethod(
      watcher_,
      [&] {
        QDBusConnection bus =
            QDBusConnection::connectToBus(QString::fromStdString(address), "tray-watcher");
        // The && chain stops at the first step that fails. The host's name carries the pid, e.g.
        // "org.kde.StatusNotifierHost-1234".
        registered =
            bus.isConnected() &&
            bus.registerObject(kWatcherPath, watcher_,
                               QDBusConnection::ExportAllSlots |
                                   QDBusConnection::ExportAllProperties |
                                   QDBusConnection::ExportAllSignals) &&
            bus.registerService(kWatcherService) &&
            bus.registerService(QString("org.kde.StatusNotifierHost-%1").arg(::getpid()));
      },
      Qt::BlockingQueuedConnection);
  running_ = registered && client_.isConnected();
}

StatusNotifierHost::~StatusNotifierHost() {
  // Looking up the existing "tray-watcher" connection by name unregisters the object before the
  // thread quits, so the bus never reaches a watcher that is already deleted.
  QDBusConnection::connectToBus(QString(), "tray-watcher").unregisterObject(kWatcherPath);
  QDBusConnection::disconnectFromBus("tray-watcher");
  QDBusConnection::disconnectFromBus("tray-host");
  thread_.quit();
  thread_.wait();
}

// Reads the watcher directly under its mutex, not over D-Bus.
QStringList StatusNotifierHost::Items() const { return watcher_->RegisteredStatusNotifierItems(); }

QDBusMessage StatusNotifierHost::Call(const QString& item, const QString& path,
                                      const QString& interface, const QString& method,
                                      const QVariantList& arguments) {
  // ":1.42/tray" gives ":1.42". Without a '/', indexOf returns -1 and left(-1) returns the whole
  // string.
  const QString service = item.left(item.indexOf('/'));
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
  call.setArguments(arguments);
  return client_.call(call, QDBus::BlockWithGui, kCallTimeoutMs);
}

QVariant StatusNotifierHost::Property(const QString& item, const QString& name) {
  // ":1.42/tray" gives "/tray".
  const QString path = item.mid(item.indexOf('/'));
  const QDBusMessage reply = Call(item, path, "org.freedesktop.DBus.Properties", "Get",
                                  {kItemInterface, name});
  // An error reply or an empty reply gives an invalid QVariant, which callers treat as absent.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().first().value<QDBusVariant>().variant();
}

QImage StatusNotifierHost::Icon(const QString& item) {
  const QVariant value = Property(item, "IconPixmap");
  // The a(iiay) picture list is not converted automatically and stays a QDBusArgument, so it is
  // walked by hand.
  if (!value.canConvert<QDBusArgument>()) return {};
  const QDBusArgument argument = value.value<QDBusArgument>();
  QImage best;
  argument.beginArray();
  while (!argument.atEnd()) {
    int width = 0, height = 0;
    QByteArray data;
    argument.beginStructure();
    argument >> width >> height >> data;
    argument.endStructure();
    // Skips any picture whose byte count does not match 4 bytes per pixel; for example, a 16x16
    // picture needs 1024 bytes.
    if (width <= 0 || height <= 0 || data.size() != 4 * width * height) continue;
    // Only width is compared, so of two pictures of equal width the first is kept.
    if (!best.isNull() && width <= best.width()) continue;
    // ARGB32 in network byte order.
    QImage image(width, height, QImage::Format_ARGB32);
    const auto* pixels = reinterpret_cast<const uchar*>(data.constData());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        image.setPixel(x, y, qFromBigEndian<quint32>(pixels + 4 * (y * width + x)));
    best = image;
  }
  argument.endArray();
  return best;
}

namespace {

// One node of a dbusmenu layout, (ia{sv}av), and its children after it.
void ReadLayout(const QDBusArgument& argument, std::vector<StatusNotifierHost::MenuEntry>& out,
                bool root) {
  int id = 0;
  QVariantMap properties;
  argument.beginStructure();
  argument >> id >> properties;
  // The root node is only a container and is not listed. Its children are read depth-first, so
  // `out` ends up in pre-order: each parent comes before its children.
  if (!root) {
    StatusNotifierHost::MenuEntry entry;
    entry.id = id;
    // Removes every underscore, so "_Quit" becomes "Quit".
    entry.label = properties.value("label").toString().remove('_');
    // An entry that lacks "enabled" or "visible" counts as true.
    entry.enabled = properties.value("enabled", true).toBool();
    entry.visible = properties.value("visible", true).toBool();
    entry.separator = properties.value("type").toString() == "separator";
    out.push_back(entry);
  }
  argument.beginArray();
  while (!argument.atEnd()) {
    QDBusVariant child;
    argument >> child;
    // Each child arrives wrapped in a variant that holds its own (ia{sv}av) structure.
    ReadLayout(child.variant().value<QDBusArgument>(), out, false);
  }
  argument.endArray();
  argument.endStructure();
}

}  // namespace

std::vector<StatusNotifierHost::MenuEntry> StatusNotifierHost::Menu(const QString& item) {
  std::vector<MenuEntry> entries;
  const QString menuPath = Property(item, "Menu").value<QDBusObjectPath>().path();
  // An item without a Menu property yields an invalid QVariant and an empty path, so the list
  // comes back empty.
  if (menuPath.isEmpty()) return entries;
  // A panel says it is about to show the menu, then reads it whole.
  Call(item, menuPath, kMenuInterface, "AboutToShow", {0});
  const QDBusMessage reply =
      Call(item, menuPath, kMenuInterface, "GetLayout", {0, -1, QStringList()});
  // The reply is (revision, layout), so the layout sits at index 1.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return entries;
  ReadLayout(reply.arguments().at(1).value<QDBusArgument>(), entries, true);
  return entries;
}

bool StatusNotifierHost::ClickMenuEntry(const QString& item, int id) {
  const QString menuPath = Property(item, "Menu").value<QDBusObjectPath>().path();
  const QDBusMessage reply =
      Call(item, menuPath, kMenuInterface, "Event",
           {id, QString("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
  // True only means the item replied; it does not show that the click did anything.
  return reply.type() == QDBusMessage::ReplyMessage;
}

bool StatusNotifierHost::Activate(const QString& item) {
  const QDBusMessage reply =
      Call(item, item.mid(item.indexOf('/')), kItemInterface, "Activate", {10, 10});
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace tray_test

#include "status_notifier_host.moc"
