#pragma once
// The main window as start-up and shut-down drive it, beyond what the device manager asks of it
// through device::MainWindowPort. The main window implements both; until it exists the program
// runs with a tray-only stand-in.
#include <string>

namespace ui {

class StartupWindow {
 public:
  virtual ~StartupWindow() = default;

  // Construction before the single-instance step: tray icon and "Check Update" disabled, no
  // device shown, native controls hidden, language menu built, tray icons loaded.
  virtual void PrepareConstruction() = 0;
  // The tray icon appears with its tooltip and no menu yet.
  virtual void ShowTrayIcon(const std::string& tooltip) = 0;
  // Builds every skin of the window; false ends start-up.
  virtual bool BuildMainWindow() = 0;
  // The rest of a successful construction: the caption, the dialogs' start folders and
  // extensions, the command codes of the button-assignment menus.
  virtual void CompleteConstruction(const std::string& caption) = 0;

  // Late start-up: every caption, then the language font.
  virtual void RefreshTexts() = 0;
  // With `shuttingDown` it only removes a font file installed earlier.
  virtual void ApplyLanguageFont(bool shuttingDown) = 0;
  // The tray menu: Config, Check Update, Exit.
  virtual void GiveTrayMenu() = 0;
  // "Check Update" and the tray icon become usable.
  virtual void EnableTrayAndCheckUpdate() = 0;

  // Closing: the pop-up windows close (macro manager, hint, edit, update).
  virtual void CloseOtherWindows() = 0;
  // Ends a pending lighting synchronisation preview.
  virtual void EndSyncPreview() = 0;
  virtual void HideToTray() = 0;

  // Tear-down.
  virtual void ReleaseSkins() = 0;
  virtual void ReleaseTrayIcons() = 0;
};

}  // namespace ui
