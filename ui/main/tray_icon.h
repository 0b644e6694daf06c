#pragma once
// The notification-area icon: the plugged or the unplugged picture, the tray menu, activation
// that shows the window, and a disabled state during busy mode. Desktops without a tray
// (QSystemTrayIcon::isSystemTrayAvailable() false) get no icon; the window then minimises
// instead of hiding, so the program stays reachable.
#include <QIcon>
#include <functional>
#include <memory>
#include <string>

class QSystemTrayIcon;
class QMenu;

namespace ui {

class TrayIcon {
 public:
  TrayIcon();
  ~TrayIcon();

  // Loads "Icon.ico" and "IconUnplug.ico" from the resource folder (the plugged one also
  // becomes the application's icon).
  void LoadIcons();
  bool Available() const { return tray_ != nullptr; }
  void Show(const std::string& tooltip);
  void Hide();
  void SetMenu(QMenu* menu);
  void SetPlugged(bool plugged);
  bool Plugged() const { return plugged_; }
  // A disabled icon ignores clicks (its menu's items are the menu owner's).
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  // A double click, or the panel's activation (StatusNotifierItem hosts have no double click:
  // their activation is a single click).
  std::function<void()> onActivate;

  // The picture shown now (tests compare it with the loaded ones).
  const QIcon& Shown() const { return shown_; }
  const QIcon& PluggedIcon() const { return plugged_icon_; }
  const QIcon& UnpluggedIcon() const { return unplugged_icon_; }

 private:
  std::unique_ptr<QSystemTrayIcon> tray_;
  QIcon plugged_icon_;
  QIcon unplugged_icon_;
  QIcon shown_;
  bool plugged_ = false;
  bool enabled_ = true;
};

}  // namespace ui
