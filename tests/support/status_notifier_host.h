#pragma once
// A system tray of the StatusNotifierItem kind, as desktop panels (KDE Plasma, the AppIndicator
// extension of GNOME, Xfce, LXQt) implement it, for a test: the org.kde.StatusNotifierWatcher
// service with a host registered, on a bus the test chose, served from a thread of its own (Qt
// asks the watcher synchronously before it offers a tray, so the watcher must answer while the
// test's thread waits). The host side reads an item's icon and its menu (com.canonical.dbusmenu)
// and clicks as a panel does.
#include <QDBusConnection>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

namespace tray_test {

class Watcher;

class StatusNotifierHost {
 public:
  // One entry of an item's menu as the host shows it.
  struct MenuEntry {
    int id = 0;
    QString label;  // without mnemonic marks
    bool enabled = true;
    bool visible = true;
    bool separator = false;
  };

  // Registers the watcher and the host on the bus at `address`; Running() tells whether that
  // worked.
  explicit StatusNotifierHost(const std::string& address);
  ~StatusNotifierHost();
  StatusNotifierHost(const StatusNotifierHost&) = delete;
  StatusNotifierHost& operator=(const StatusNotifierHost&) = delete;

  bool Running() const { return running_; }
  // The items registered so far, as "service/path".
  QStringList Items() const;

  // The host's reading of item `item` ("service/path"); these calls block the calling thread
  // but keep its event loop running, so an item served by the same thread answers.
  QVariant Property(const QString& item, const QString& name);
  // The largest picture of the item's IconPixmap; a null image when it has none.
  QImage Icon(const QString& item);
  std::vector<MenuEntry> Menu(const QString& item);
  // A click on a menu entry, and the primary activation of the icon (a left click).
  bool ClickMenuEntry(const QString& item, int id);
  bool Activate(const QString& item);

 private:
  QDBusMessage Call(const QString& item, const QString& path, const QString& interface,
                    const QString& method, const QVariantList& arguments);

  QThread thread_;
  Watcher* watcher_ = nullptr;  // lives in thread_
  QDBusConnection client_;
  bool running_ = false;
};

}  // namespace tray_test
