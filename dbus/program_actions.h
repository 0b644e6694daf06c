#pragma once
// What the D-Bus service asks of the rest of the program: the window's and the application's
// operations, given by the composition root as plain calls so that the service knows neither the
// window classes nor the update engine.
#include <QString>
#include <functional>

namespace zentak_dbus {

inline constexpr int kEveryDevice = -1;
inline constexpr int kNoDevice = -2;

struct ProgramActions {
  std::function<void()> show;  // the tray's "Config"
  std::function<void()> hide;  // the window to the tray
  std::function<void()> quit;  // the tray's "Exit"
  // Runs an update check to its end; the number of updates offered, or -1 when no check could
  // run (no server, a download running) or it failed.
  std::function<int()> checkForUpdates;
  std::function<int()> updatesOffered;
  // The main window's Apply: every device commits its current profile.
  std::function<void()> apply;
  // The window shows what changed from outside: profile menu, header, the synchronisation page
  // when shown, and the pages of the device with that index, of every device or of none.
  std::function<void(int device)> refreshWindow;
  // Why the program takes no change now (the window's busy mode, a modal window or an open
  // menu); empty when it does.
  std::function<QString()> busyReason;
  // The language code of the tables (0 English, 1 French, 2 and 3 Chinese, 5 Japanese,
  // 6 German), and the language menu's choice.
  std::function<int()> languageCode;
  std::function<void(int code)> changeLanguage;
  std::function<QString()> version;
};

}  // namespace zentak_dbus
