#pragma once
// The parts of the running program and how they are wired: the language tables, the main
// window, the button-function window, the HID controller (hidraw, or the emulated products for
// "Simulate"), the audio driver link, the application's life, the program watcher and the
// windows the main window opens. The entry point runs it; the tour of every window builds the
// same program in its own process.
#include <memory>

#include "app/application.h"
#include "app/command_line.h"
#include "app/program_watcher.h"
#include "app/update_link.h"
#include "app/window_links.h"
#include "dbus/gaming_service.h"
#include "driver_link/driver_link.h"
#include "macro/window/macro_window.h"
#include "platform/qt_pump.h"
#include "platform/sleep/logind_sleep_watch.h"
#include "platform/window_watch/x11_window_watcher.h"
#include "ui/language/language_tables.h"
#include "ui/language/font_database.h"
#include "ui/main/main_window.h"
#include "ui/sync_page/sync_page.h"

namespace app {

class ProgramParts {
 public:
  // Needs the QApplication and the program's folders (paths::InitFromEnvironment).
  explicit ProgramParts(const CommandLine& words);
  ~ProgramParts();
  ProgramParts(const ProgramParts&) = delete;
  ProgramParts& operator=(const ProgramParts&) = delete;

  // Construction, late start-up, the message loop and the tear-down; the exit code.
  int Run();
  // Construction and late start-up without the message loop; false when this process does not
  // go on (see Application::Construct).
  bool Start();

  platform::QtPump pump;
  // Every text the program shows comes from the current language table.
  language::QtFontDatabase fonts;
  language::LanguageTables languages;
  ui::TForm1 window;
  // The button-function window, made once after the main window and reused for every run. The
  // mouse hands it the macros it finds on the device, so that an open manager follows.
  macro::MacroWindow macroWindow;
  std::unique_ptr<platform::HidController> hid;
  driver_link::DriverLink driverLink;
  Application program;
  // Profiles follow the programs bound to them wherever an X server shows their windows.
  std::unique_ptr<platform::X11WindowWatcher> windows;
  ProgramWatcher watcher;
  // Devices that kept their place on the bus through a sleep are checked after the wake-up.
  platform::LogindSleepWatch sleepWatch;
  // The windows the main window opens.
  MessageBoxLink messageBox;
  LanguageLink languageLink;
  WatcherLink watcherLink;
  ProfileManagerLink profiles;
  DialogLink macroLink;
  ColourLink colours;
  ui::SyncPage syncPage;
  // The online update behind the main window's update button; under "Simulate" it checks the
  // emulated update server.
  UpdateLink update;
  // Scripts and the desktop reach the running program on the session bus once it is the
  // instance.
  std::unique_ptr<zentak_dbus::GamingService> service;

 private:
  void StartService();
};

}  // namespace app
