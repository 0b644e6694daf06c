#include "app/application.h"

#include <cstdio>
#include <utility>

#include "app/autostart.h"
#include "app/data_files.h"
#include "app/firmware_hookup.h"
#include "app/instance_handoff.h"
#include "app/instance_server.h"
#include "app/program_names.h"
#include "app/program_version.h"
#include "common/atomic_file.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/utf16.h"
#include "platform/runtime_dir.h"

namespace app {

Application::Application(platform::Pump& pump, platform::HidController& hid,
                         device::MainWindowPort& port, ui::StartupWindow& window,
                         std::vector<device::DeviceFactory> factories, CommandLine words,
                         LifecycleHooks hooks)
    : pump_(pump),
      port_(port),
      window_(window),
      factories_(std::move(factories)),
      words_(words),
      hooks_(std::move(hooks)),
      devices_(hid, pump, port),
      firmware_(hid, pump, port) {
  ConnectFirmwareUpdater(devices_, firmware_);
  devices_.SetProgramVersion(utf16::FromUtf8(ProgramVersion()));
  devices_.SetDemoMode(words_.demo);
  devices_.SetShowAtStart(!words_.hide);
}

Application::~Application() { FormDestroy(); }

// ---- Construction ----

bool Application::Construct() {
  window_.PrepareConstruction();
  if (pump_.Terminating() || !SingleInstanceStep()) return false;
  if (hooks_.startDriverLink) hooks_.startDriverLink();
  window_.CompleteConstruction(kSemaphoreName);
  constructionComplete_ = true;
  return true;
}

bool Application::SingleInstanceStep() {
  runtimeDir_ = platform::PrivateRuntimeDir();
  InstanceLock::Result lock =
      runtimeDir_ ? lock_.Acquire(*runtimeDir_) : InstanceLock::Result::Failed;
  if (lock == InstanceLock::Result::Failed) {
    std::fprintf(stderr, "No private runtime folder for the instance lock\n");
    FailStartup(kInitFailText);
    return false;
  }
  if (lock == InstanceLock::Result::HeldElsewhere) {
    HandToRunningInstance(pump_, *runtimeDir_, words_);
    return false;
  }
  // "Destroy" never starts the program, also when nothing ran.
  if (words_.destroy) {
    lock_.Release();
    return false;
  }
  runsAsInstance_ = true;
  // The driver starts while the skins are built; the link waits for it after the step.
  if (hooks_.launchDriver) hooks_.launchDriver();
  // Half-written saves of a run that was killed; no save of ours runs yet.
  RemoveStaleTemporaryFiles(paths::DataRoot());

  // Later starts reach this instance from now on; what they ask waits until start-up is done.
  server_ = std::make_unique<InstanceServer>([this](InstanceRequest request) {
    // Acted on from the main loop, not from inside the socket's notification.
    pump_.Post([this, request] { HandleInstanceRequest(request); });
  });
  if (!server_->Listen(*runtimeDir_ / kInstanceSocketName)) {
    std::fprintf(stderr, "Later starts cannot reach this instance (no socket)\n");
    server_.reset();
  }

  try {
    if (!LoadMainConfig(config_, [this] {
          if (languages_) languages_->ChooseLanguageTable(config_.storedLanguage);
          return devices_.CreateDevices(factories_);
        })) {
      FailStartup(kCreateDevicesFailText);
      return false;
    }
  } catch (const ini::ConversionError& error) {
    FailStartup(error.what());
    return false;
  }
  devices_.ConnectHidEvents();
  if (config_.autostart >= 0) SetAutostart(config_.autostart == 1, paths::ExecutableDir() / "zentak");

  window_.ShowTrayIcon(kApplicationTitle);
  port_.SetTrayState(0);
  if (!window_.BuildMainWindow()) {
    FailStartup(kInitFailText);
    return false;
  }
  return true;
}

void Application::FailStartup(const std::string& text) {
  port_.ShowStartupFailure(text);
  exitCode_ = 1;
  pump_.Terminate();
}

// ---- Late start-up ----

void Application::LateStartup() {
  if (!constructionComplete_ || pump_.Terminating()) return;
  window_.RefreshTexts();
  window_.ApplyLanguageFont(false);
  window_.GiveTrayMenu();
  devices_.EnableDeviceHandling();
  devices_.HidCtrlDeviceChange(device::ChangeSender::HidController);
  if (hooks_.startUpdateCheck) hooks_.startUpdateCheck();
  window_.EnableTrayAndCheckUpdate();
  startupDone_ = true;
  // Requests that arrived while the program was still coming up.
  for (InstanceRequest request : std::exchange(pendingRequests_, {})) HandleInstanceRequest(request);
}

// ---- Requests and closing ----

void Application::HandleInstanceRequest(InstanceRequest request) {
  if (pump_.Terminating()) return;
  // Showing needs the finished window and waits for it; closing ends start-up where it stands, as
  // a termination signal does, so "Destroy" is not held up by the rest of it.
  if (!startupDone_ && request == InstanceRequest::Show) {
    pendingRequests_.push_back(request);
    return;
  }
  switch (request) {
    case InstanceRequest::Close:
    case InstanceRequest::CloseAndDelete:
      deleteDataOnExit_ = request == InstanceRequest::CloseAndDelete;
      closeRequested_ = true;
      FormClose();
      break;
    case InstanceRequest::Show:
      if (devices_.DeviceHandlingEnabled() && constructionComplete_) ConfigClick();
      break;
  }
}

void Application::ExitClick() {
  closeRequested_ = true;
  FormClose();
}

void Application::ConfigClick() { port_.ShowMainWindow(true, false); }

void Application::ChangeLanguage(int code) {
  if (!languages_ || !languages_->SelectLanguage(code)) return;
  window_.ApplyLanguageFont(false);
  window_.RefreshTexts();
  port_.SelectFunctionPage(-1);
  SaveLanguage(code);
}

void Application::FormClose() {
  if (hooks_.removeInputHooks) hooks_.removeInputHooks();
  window_.CloseOtherWindows();
  if (!closeRequested_) {
    window_.EndSyncPreview();
    window_.HideToTray();
  }
  // Every close tells the devices, hiding to the tray as well: they end their previews and stop
  // what only serves the visible window (the headset's audio refresh).
  for (int i = 0; i < devices_.DeviceCount(); ++i)
    devices_.DeviceAt(i)->OnMainWindowClosing(closeRequested_);
  if (closeRequested_) pump_.Terminate();
}

void Application::FormDestroy() {
  if (!runsAsInstance_ || tornDown_) return;
  tornDown_ = true;
  window_.ApplyLanguageFont(true);
  port_.SetWatcherActive(false, false);
  if (hooks_.removeInputHooks) hooks_.removeInputHooks();

  window_.ReleaseSkins();
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->ReleasePageSkins();

  if (deleteDataOnExit_)
    DeleteDataFiles([this] {
      for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->DeleteDataFiles();
    });

  devices_.DestroyDevices();

  server_.reset();
  lock_.Release();
  window_.ReleaseTrayIcons();

  if (hooks_.stopDriverLink) hooks_.stopDriverLink();
}

}  // namespace app
