#pragma once
// The program's face until the skinned main window exists: a tray icon with "Show" and "Exit",
// and a small placeholder window for "Show". Without a system tray (a bare X server, the
// offscreen platform) the program keeps running without an icon. Built into the program only,
// not into the application library, because it is a Qt Widgets class.
#include <functional>
#include <memory>

#include "app/device_manager.h"
#include "app/program_watcher.h"
#include "app/startup_window.h"
#include "device/main_window_port.h"

class QSystemTrayIcon;
class QMenu;
class QWidget;
class QIcon;

namespace app {

class TrayOnlyWindow : public device::NullMainWindowPort, public StartupWindow {
 public:
  struct Actions {
    std::function<void()> show;         // the tray's "Show" and a double click
    std::function<void()> exit;         // the tray's "Exit"
    std::function<void()> closeWindow;  // the placeholder window's close button
  };

  TrayOnlyWindow();
  ~TrayOnlyWindow() override;
  void SetActions(Actions actions) { actions_ = std::move(actions); }
  // The device objects whose presence the tray shows and which showing the window refreshes.
  void SetDevices(DeviceManager* devices) { devices_ = devices; }
  // Who switches profiles when bound programs open windows (none: nothing watches).
  void SetProgramWatcher(ProgramWatcher* watcher) { watcher_ = watcher; }

  // device::MainWindowPort
  void SetTrayState(int state) override;
  void ShowMainWindow(bool show, bool refresh) override;
  void CloseMainWindow() override;
  bool IsMainWindowInForeground() const override;
  void ShowStartupFailure(const std::string& text) override;
  void SetWatcherActive(bool active, bool remember) override {
    if (watcher_) watcher_->SetWatcherActive(active, remember);
  }

  // StartupWindow
  void PrepareConstruction() override;
  void ShowTrayIcon(const std::string& tooltip) override;
  bool BuildMainWindow() override;
  void CompleteConstruction(const std::string& caption) override;
  void RefreshTexts() override {}
  void ApplyLanguageFont(bool) override {}
  void GiveTrayMenu() override;
  void EnableTrayAndCheckUpdate() override {}
  void CloseOtherWindows() override {}
  void EndSyncPreview() override {}
  void HideToTray() override;
  void ReleaseSkins() override {}
  void ReleaseTrayIcons() override;

 private:
  class Placeholder;
  QIcon TrayIcon(bool plugged) const;

  Actions actions_;
  DeviceManager* devices_ = nullptr;
  ProgramWatcher* watcher_ = nullptr;
  std::unique_ptr<QSystemTrayIcon> tray_;
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<Placeholder> window_;
  bool plugged_ = false;
};

}  // namespace app
