#include "app/program_parts.h"

#include <exception>

#include "app/device_classes.h"
#include "common/paths.h"
#include "platform/hid/linux_hid_controller.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/update_server/demo_site.h"

namespace app {
namespace {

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
  window.SetHelpAddress(program.Config().www);
  program.LateStartup();
  return true;
}

int ProgramParts::Run() {
  try {
    if (Start()) pump.Run();
    program.FormDestroy();
  } catch (const std::exception& error) {
    watcherLink.Detach();  // the watcher ends before the program's tear-down runs
    // The pop-ups made after the program go first; its tear-down must not reach them.
    window.SetPopUps({});
    window.ShowStartupFailure(error.what());
    return 1;
  }
  return program.ExitCode();
}

}  // namespace app
