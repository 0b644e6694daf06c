// Entry point of the configuration centre: the start-up words, the single running instance, the
// configuration, the device objects and the message loop, then the tear-down.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/device_classes.h"
#include "app/program_names.h"
#include "app/program_watcher.h"
#include "app/window_links.h"
#include "common/paths.h"
#include "driver_link/driver_link.h"
#include "macro/window/macro_window.h"
#include "platform/hid/linux_hid_controller.h"
#include "platform/qt_pump.h"
#include "platform/termination_signals.h"
#include "platform/window_watch/x11_window_watcher.h"
#include "sim/hid/sim_hid_bus.h"
#include "ui/language/language_tables.h"
#include "ui/sync_page/sync_page.h"

namespace {

// The HID controller of this run: hidraw, or for "Simulate" the emulated bus with the emulated
// products plugged in.
std::unique_ptr<platform::HidController> MakeHidController(platform::Pump& pump, bool simulate) {
  if (!simulate) return std::make_unique<platform::hid::LinuxHidController>(pump);
  auto bus = std::make_unique<sim::SimHidBus>(pump);
  app::PlugEmulatedDevices(*bus);
  return bus;
}

int Run(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("zentak");
  QApplication::setQuitOnLastWindowClosed(false);  // closing the window hides it to the tray
  paths::InitFromEnvironment();
  platform::QtPump pump;

  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::CommandLine words = app::ParseCommandLine(args);

  // Every text the program shows comes from the current language table from here on.
  language::QtFontDatabase fonts;
  language::LanguageTables languages(paths::ResourceFile("lang"), fonts, paths::FontDir());
  languages.InstallAsLanguageText();

  ui::TForm1 window(pump);
  // The button-function window, made once after the main window and reused for every run. The
  // mouse hands it the macros it finds on the device, so that an open manager follows.
  macro::MacroWindow macroWindow(window, &pump);
  std::unique_ptr<platform::HidController> hid = MakeHidController(pump, words.simulate);
  driver_link::DriverLink driverLink(pump);
  app::LifecycleHooks hooks;
  hooks.removeInputHooks = [&] { macroWindow.RemoveInputHooks(); };
  hooks.startDriverLink = [&] { driverLink.StartDriverLink(); };
  hooks.stopDriverLink = [&] { driverLink.StopDriverLink(); };
  app::Application program(pump, *hid, window, window,
                           app::SupportedDeviceClasses(
                               &driverLink,
                               words.simulate ? app::SimulatedPointerSettings() : nullptr,
                               [&](macro::FunctionRecord& button) {
                                 macroWindow.AdoptDeviceMacro(button);
                               },
                               &macroWindow),
                           words,
                           std::move(hooks));
  window.SetActions({
      .config = [&] { program.ConfigClick(); },
      .exit = [&] { program.ExitClick(); },
      .close = [&] { program.FormClose(); },
  });
  program.SetLanguageTables(&languages);
  window.SetDevices(&program.Devices());
  // Profiles follow the programs bound to them wherever an X server shows their windows.
  std::unique_ptr<platform::X11WindowWatcher> windows = platform::X11WindowWatcher::Open();
  app::ProgramWatcher watcher(program.Devices(), window, pump, windows.get());
  // The windows the main window opens.
  app::LanguageLink languageLink(languages, window, [&](int code) { program.ChangeLanguage(code); });
  app::WatcherLink watcherLink(&watcher);
  app::ProfileManagerLink profiles(window, program.Devices(), pump);
  app::DialogLink macroLink(&macroWindow);
  app::MessageBoxLink messageBox(pump, &window);
  app::ColourLink colours(&window, program.Devices(), pump);
  ui::SyncPage syncPage(window, program.Devices());
  window.SetPopUps({.messageBox = &messageBox,
                    .sync = &syncPage,
                    .profiles = &profiles,
                    .colours = &colours,
                    .watcher = &watcherLink,
                    .language = &languageLink,
                    .macros = &macroLink});
  // A logout or `kill` ends the program like "Exit" does.
  platform::WatchTerminationSignals([&] { program.ExitClick(); });

  try {
    if (program.Construct()) {
      window.SetHelpAddress(program.Config().www);
      program.LateStartup();
      pump.Run();
    }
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

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (...) {
    std::fprintf(stderr, "%s\n", app::kInitFailText);
    return 1;
  }
}
