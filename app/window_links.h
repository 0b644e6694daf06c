#pragma once
// The main window's links to the parts the program composes around it: the language tables, the
// program watcher and the profile manager. Built into the program with the entry point.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/program_watcher.h"
#include "device/device_manager.h"
#include "profile/colour_window.h"
#include "profile/open_profile_manager.h"
#include "ui/language/language_tables.h"
#include "ui/main/main_window.h"
#include "ui/message_box/message_box_window.h"
#include "ui/pop_up_ports.h"

namespace app {

// The language menu's items and choice, and the interface font the tables choose, for the main
// window and the message box.
class LanguageLink : public ui::LanguagePort {
 public:
  LanguageLink(language::LanguageTables& tables, device::MainWindowPort& window,
               ui::MessageBoxWindow& messageBox, std::function<void(int code)> change)
      : tables_(tables), window_(window), messageBox_(messageBox), change_(std::move(change)) {}

  std::vector<MenuItem> MenuItems() const override;
  int CurrentCode() const override { return tables_.CurrentCode(); }
  void ChangeLanguage(int code) override {
    if (change_) change_(code);
  }
  void ApplyFont(bool shuttingDown) override;

 private:
  language::LanguageTables& tables_;
  device::MainWindowPort& window_;
  ui::MessageBoxWindow& messageBox_;
  std::function<void(int)> change_;
};

class WatcherLink : public ui::ProgramWatcherPort {
 public:
  explicit WatcherLink(ProgramWatcher* watcher) : watcher_(watcher) {}
  void SetActive(bool active, bool remember) override {
    if (watcher_) watcher_->SetWatcherActive(active, remember);
  }
  // The watcher ends before the program's tear-down after a failure.
  void Detach() { watcher_ = nullptr; }

 private:
  ProgramWatcher* watcher_;
};

// The skinned message box, centred on the main window.
class MessageBoxLink : public ui::MessageBoxPort {
 public:
  MessageBoxLink(platform::Pump& pump, QWidget* mainWindow) : box_(pump, mainWindow) {}
  int Run(const std::u16string& title, const std::u16string& message,
          const std::u16string& secondMessage) override {
    return box_.Run(title, message, secondMessage);
  }
  void Close() override {
    if (box_.isVisible()) box_.close();
  }
  ui::MessageBoxWindow& Window() { return box_; }

 private:
  ui::MessageBoxWindow box_;
};

// The colour window of the lighting pages, previewing on the current device.
class ColourLink : public ui::ColourWindowPort {
 public:
  ColourLink(QWidget* mainWindow, device::DeviceManager& devices, platform::Pump& pump);
  bool ChooseColor(skin::Colour& colour, std::uint8_t* option, std::uint32_t target) override;

 private:
  device::DeviceManager& devices_;
  profile::ColourWindow window_;
};

// A pop-up window that closes with the main window's other windows.
class DialogLink : public ui::MacroWindowPort {
 public:
  explicit DialogLink(QWidget* dialog) : dialog_(dialog) {}
  void Close() override {
    if (dialog_ && dialog_->isVisible()) dialog_->close();
  }

 private:
  QPointer<QWidget> dialog_;
};

// "Profile Management" on the current device, with the main window's import and export.
class ProfileManagerLink : public ui::ProfileManagerPort, public profile::ProfileFileDialogs {
 public:
  ProfileManagerLink(ui::TForm1& mainWindow, device::DeviceManager& devices, platform::Pump& pump);
  ~ProfileManagerLink() override;

  void Open(int left, int top, int width, int height) override;
  bool IsShowing() const override;
  void Close() override;
  void ImportProfileDialog(int profileIndex) override;
  void ExportProfileDialog(int profileIndex) override;

 private:
  ui::TForm1& mainWindow_;
  device::DeviceManager& devices_;
  platform::Pump& pump_;
  std::unique_ptr<profile::ProfileManagerWindow> window_;
};

}  // namespace app
