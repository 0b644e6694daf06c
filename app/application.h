#pragma once
// The program's life: main-window construction with the single-instance step, the late start-up
// step, requests from later starts, closing the main window and the tear-down, each in its fixed
// order. Window steps go to the main window (device::MainWindowPort and ui::StartupWindow); the
// parts that later issues add (input hooks, the audio driver link, the update check) plug in
// through LifecycleHooks.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/command_line.h"
#include "app/instance_lock.h"
#include "app/instance_message.h"
#include "app/main_config.h"
#include "device/device_manager.h"
#include "device/firmware/firmware_updater.h"
#include "ui/language/language_tables.h"
#include "ui/startup_window.h"

namespace app {

class InstanceServer;

struct LifecycleHooks {
  // Once this process is the instance: starts the audio driver, which comes up meanwhile.
  std::function<void()> launchDriver;
  std::function<void()> startDriverLink;   // after the single-instance step succeeded
  std::function<void()> stopDriverLink;    // last step of the tear-down
  std::function<void()> startUpdateCheck;  // late start-up
  std::function<void()> removeInputHooks;  // on closing and in the tear-down
};

class Application {
 public:
  Application(platform::Pump& pump, platform::HidController& hid, device::MainWindowPort& port,
              ui::StartupWindow& window, std::vector<device::DeviceFactory> factories,
              CommandLine words, LifecycleHooks hooks = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Main-window construction. False when this process does not go on: another instance runs,
  // "Destroy" was given, or start-up failed (the failure is shown and ExitCode tells).
  bool Construct();
  // Does nothing unless construction completed.
  void LateStartup();

  // Closing the main window, for its close button, the tray's "Exit" and the close request
  // alike: without closeRequested the window only hides to the tray; with it the devices are
  // told and the message loop ends.
  void FormClose();
  // The tray's "Exit".
  void ExitClick();
  // The tray's "Config" and the show request.
  void ConfigClick();
  // The language menu: the table of `code` becomes current, the window takes its font and
  // texts, and the choice is stored when "main_config.ini" exists. Choosing the current
  // language does nothing.
  void ChangeLanguage(int code);
  // A request of a later start; one that arrives before the late start-up step has run waits
  // for it.
  void HandleInstanceRequest(InstanceRequest request);
  // The tear-down after the message loop ended; does nothing in a process that never ran as
  // the instance.
  void FormDestroy();

  // The language tables the configuration reader chooses from; none leaves the texts empty.
  void SetLanguageTables(language::LanguageTables* tables) { languages_ = tables; }
  language::LanguageTables* Languages() const { return languages_; }

  int ExitCode() const { return exitCode_; }
  device::DeviceManager& Devices() { return devices_; }
  device::firmware::FirmwareUpdater& Firmware() { return firmware_; }
  const MainConfig& Config() const { return config_; }
  const CommandLine& Words() const { return words_; }
  bool CloseRequested() const { return closeRequested_; }
  bool DeleteDataOnExit() const { return deleteDataOnExit_; }
  bool ConstructionComplete() const { return constructionComplete_; }

 private:
  bool SingleInstanceStep();
  void FailStartup(const std::string& text);

  platform::Pump& pump_;
  device::MainWindowPort& port_;
  ui::StartupWindow& window_;
  std::vector<device::DeviceFactory> factories_;
  CommandLine words_;
  LifecycleHooks hooks_;
  device::DeviceManager devices_;
  device::firmware::FirmwareUpdater firmware_;
  MainConfig config_;
  language::LanguageTables* languages_ = nullptr;

  std::optional<std::filesystem::path> runtimeDir_;
  InstanceLock lock_;
  std::unique_ptr<InstanceServer> server_;

  bool closeRequested_ = false;
  bool deleteDataOnExit_ = false;
  bool constructionComplete_ = false;
  bool startupDone_ = false;  // the late start-up step has run
  std::vector<InstanceRequest> pendingRequests_;
  bool runsAsInstance_ = false;
  bool tornDown_ = false;
  int exitCode_ = 0;
};

}  // namespace app
