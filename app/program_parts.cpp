#include "app/program_parts.h"

#include <QApplication>
#include <exception>

#include "app/device_classes.h"
#include "common/paths.h"
#include "platform/hid/linux_hid_controller.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/update_server/demo_site.h"

namespace app {
namespace {

// How long a check for updates asked for over the bus may take.
constexpr platform::Tick kUpdateCheckWaitMs = 60000;

// The HID controller of this run: hidraw, or for "Simulate" the emulated bus with the emulated
// products plugged in, the mouse one firmware version below what the emulated update server
// offers.
std::unique_ptr<platform::HidController> MakeHidController(platform::Pump& pump, bool simulate) {
  if (!simulate) return std::make_unique<platform::hid::LinuxHidController>(pump);
  auto bus = std::make_unique<sim::SimHidBus>(pump);
  PlugEmulatedDevices(*bus, sim::kSimulatedMouseFirmware);
  return bus;
}

}  // namespace

ProgramParts::ProgramParts(const CommandLine& words)
    : languages(paths::ResourceFile("lang"), fonts, paths::FontDir()),
      window(pump),
      macroWindow(window, &pump),
      hid(MakeHidController(pump, words.simulate)),
      driverLink(pump),
      program(pump, *hid, window, window,
              SupportedDeviceClasses(
                  &driverLink, words.simulate ? SimulatedPointerSettings() : nullptr,
                  [this](macro::FunctionRecord& button) { macroWindow.AdoptDeviceMacro(button); },
                  &macroWindow),
              words,
              LifecycleHooks{
                  .launchDriver = [this] { driverLink.LaunchDriver(); },
                  .startDriverLink = [this] { driverLink.StartDriverLink(); },
                  .stopDriverLink = [this] { driverLink.StopDriverLink(); },
                  .startUpdateCheck = [this] { update.StartCheck(); },
                  .removeInputHooks = [this] { macroWindow.RemoveInputHooks(); },
              }),
      windows(platform::X11WindowWatcher::Open()),
      watcher(program.Devices(), window, pump, windows.get()),
      sleepWatch([this] { program.Devices().SystemResumed(); }),
      messageBox(pump, &window),
      languageLink(languages, window, messageBox.Window(),
                   [this](int code) { program.ChangeLanguage(code); }),
      watcherLink(&watcher),
      profiles(window, program.Devices(), pump),
      macroLink(&macroWindow),
      colours(&window, program.Devices(), pump),
      syncPage(window, program.Devices()),
      update(window, program, languages, pump) {
  languages.InstallAsLanguageText();
  window.SetActions({
      .config = [this] { program.ConfigClick(); },
      .exit = [this] { program.ExitClick(); },
      .close = [this] { program.FormClose(); },
  });
  program.SetLanguageTables(&languages);
  window.SetDevices(&program.Devices());
  window.SetPopUps({.messageBox = &messageBox,
                    .update = &update.Port(),
                    .sync = &syncPage,
                    .profiles = &profiles,
                    .colours = &colours,
                    .watcher = &watcherLink,
                    .language = &languageLink,
                    .macros = &macroLink});
}

ProgramParts::~ProgramParts() = default;

bool ProgramParts::Start() {
  if (!program.Construct()) return false;
  StartService();
  window.SetHelpAddress(program.Config().www);
  program.LateStartup();
  return true;
}

void ProgramParts::StartService() {
  zentak_dbus::ProgramActions actions;
  actions.show = [this] { program.ConfigClick(); };
  actions.hide = [this] { window.CloseMainWindow(); };
  actions.quit = [this] { program.ExitClick(); };
  actions.checkForUpdates = [this] {
    update::OnlineUpdate& engine = update.Engine();
    if (!engine.CheckForUpdates()) return -1;
    pump.WaitFor([&engine] { return !engine.ListingBusy() && !engine.NotesBusy(); },
                 kUpdateCheckWaitMs);
    return engine.Succeeded() ? engine.AvailableCount() : -1;
  };
  actions.updatesOffered = [this] { return window.UpdateCount(); };
  actions.apply = [this] { window.ApplyClick(); };
  actions.refreshWindow = [this](int changed) {
    window.RefreshProfileMenu();
    // The header (device name, versions) changes with nothing a device object sets.
    if (changed == zentak_dbus::kEveryDevice) program.Devices().RefreshHeaderCaptions();
    // Only the pages of the device that changed: redrawing every page of every device costs
    // more than the change itself.
    for (int i = 0; i < program.Devices().DeviceCount(); ++i)
      if (changed == zentak_dbus::kEveryDevice || changed == i)
        program.Devices().DeviceAt(i)->RefreshPages();
    if (syncPage.IsShown()) syncPage.Show();
  };
  actions.busyReason = [this]() -> QString {
    if (window.BusyDepth() > 0) return "the program is busy with a device";
    if (QApplication::activeModalWidget()) return "a window of the program waits for an answer";
    if (window.IsSkinMenuOpen() || QApplication::activePopupWidget()) return "a menu is open";
    return {};
  };
  actions.languageCode = [this] { return languages.Current().code; };
  actions.changeLanguage = [this](int code) { program.ChangeLanguage(code); };
  actions.version = [this] {
    return QString::fromStdU16String(program.Devices().ProgramVersion());
  };
  service = std::make_unique<zentak_dbus::GamingService>(program.Devices(), std::move(actions));
  service->Register();
}

int ProgramParts::Run() {
  try {
    if (Start()) pump.Run();
    // The bus can ask nothing more once the tear-down starts taking the devices down.
    service.reset();
    program.FormDestroy();
  } catch (const std::exception& error) {
    service.reset();
    watcherLink.Detach();  // the watcher ends before the program's tear-down runs
    // The pop-ups made after the program go first; its tear-down must not reach them.
    window.SetPopUps({});
    window.ShowStartupFailure(error.what());
    return 1;
  }
  return program.ExitCode();
}

}  // namespace app
