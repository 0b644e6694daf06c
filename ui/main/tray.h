#pragma once
// The system tray: the notification-area icon and its menu ("Config", "Check Update", "Exit") with
// their texts, and the one rule for what can be used. Nothing answers before start-up has
// finished or while the program is busy; "Config" answers only while a device is plugged in.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "ui/main/tray_icon.h"

class QAction;
class QMenu;
class QWidget;

namespace ui {

class SystemTray {
 public:
  struct Commands {
    std::function<void()> config{};       // "Config" and the icon's activation
    std::function<void()> checkUpdate{};  // "Check Update"
    std::function<void()> exit{};         // "Exit"
  };
  // The menu is a child of `owner`.
  SystemTray(QWidget* owner, Commands commands);
  ~SystemTray();

  // The icon with its pictures loaded, not shown yet and answering nothing.
  void CreateIcon();
  void ShowIcon(const std::string& tooltip);
  void ReleaseIcon();
  // The icon gets its menu.
  void GiveMenu();
  // The items' texts in the current language.
  void RefreshTexts();

  // What the rule depends on.
  void SetStarted(bool started);
  void SetBusy(bool busy);
  void SetPlugged(bool plugged);

  // Whether the desktop shows a tray (without one the window minimises instead of hiding).
  bool Available() const { return icon_ && icon_->Available(); }
  QMenu* Menu() const { return menu_; }
  TrayIcon* Icon() const { return icon_.get(); }

 private:
  void ApplyRule();

  Commands commands_;
  QPointer<QMenu> menu_;
  QAction* config_ = nullptr;
  QAction* checkUpdate_ = nullptr;
  QAction* exit_ = nullptr;
  std::unique_ptr<TrayIcon> icon_;
  bool started_ = false;
  bool busy_ = false;
  bool plugged_ = false;
};

}  // namespace ui
