#pragma once
// The windows and pages that the main window opens but does not own the code of: the message
// box, the update window, the lighting synchronisation page, the profile manager, the colour
// window and the program watcher. The main window holds one of each; until a real one is given
// it uses these classes as they stand, which show nothing and answer "cancel", "not shown" and
// "nothing offered".
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "skin/colour.h"

namespace ui {

// The language tables: the items of the language menu, the change a chosen item makes (the
// tables switch, then the main window's texts, font and page follow), and the interface font.
class LanguagePort {
 public:
  struct MenuItem {
    std::u16string caption;  // the table's own language name
    int code;                // its language code, the item's tag
  };
  virtual ~LanguagePort() = default;
  virtual std::vector<MenuItem> MenuItems() const { return {}; }
  virtual int CurrentCode() const { return 0; }
  virtual void ChangeLanguage(int code) {}
  // Chooses the interface font and gives it to the windows (MainWindowPort::ApplyInterfaceFont);
  // at shut-down it only removes a font it added.
  virtual void ApplyFont(bool shuttingDown) {}
};

// The skinned message box: 1 for OK, 2 for cancel.
class MessageBoxPort {
 public:
  virtual ~MessageBoxPort() = default;
  virtual int Run(const std::u16string& title, const std::u16string& message,
                  const std::u16string& secondMessage) {
    return 2;
  }
  virtual void Close() {}
};

// The update window and the online update check behind it.
class UpdateWindowPort {
 public:
  virtual ~UpdateWindowPort() = default;
  // "Update Tool": the user opens it.
  virtual void OpenByHand() {}
  // The automatic update hint opens it.
  virtual void OpenAutomatically() {}
  virtual bool IsShowing() const { return false; }
  // The tray's "Check for online updates" (the main window calls it only while the window is
  // not showing).
  virtual void CheckForUpdates() {}
  // A newer installer or firmware is offered ("Update Tool" is enabled for it).
  virtual bool UpdateOffered() const { return false; }
  virtual void RecheckFirmwareOffer() {}
  virtual void Close() {}
};

// The lighting synchronisation page, a second skin in the main window's page area. Building it
// creates its skin, its light-effect menu, colour-panel group and timer through the main window.
class SyncPagePort {
 public:
  virtual ~SyncPagePort() = default;
  // False makes building the main window fail.
  virtual bool Build(const std::filesystem::path& skinDir, int pageLeft, int pageTop) {
    return true;
  }
  virtual void Release() {}
  // The page becomes the one shown (its skin over the device pages), with its preview running.
  virtual void Show() {}
  virtual bool IsShown() const { return false; }
  // Leaving the page or closing the window: the preview ends on every device.
  virtual void EndPreview() {}
  virtual void RefreshKinds(int presentKindMask, bool preview) {}
  // "Apply" and "Ok" while the page is shown: store and apply the settings.
  virtual void Apply() {}
  // "RESET DEFAULT" while the page is shown.
  virtual void ResetToDefaults() {}
  virtual void RefreshTexts() {}
  virtual void SetFont(const std::string& fontName, int charset) {}
  virtual void ResetHover() {}
};

// The profile manager for the current device, at the given window-relative position.
class ProfileManagerPort {
 public:
  virtual ~ProfileManagerPort() = default;
  virtual void Open(int left, int top, int width, int height) {}
  virtual bool IsShowing() const { return false; }
  virtual void Close() {}
};

// The colour window of the lighting pages: true when the colour (0x00BBGGRR) or the option byte
// changed on OK; the device previews at `target` meanwhile.
class ColourWindowPort {
 public:
  virtual ~ColourWindowPort() = default;
  virtual bool ChooseColor(skin::Colour& colour, std::uint8_t* option, std::uint32_t target) {
    return false;
  }
  virtual void Close() {}
};

// The watcher of newly opened program windows (profile switching). With `remember` the wanted
// state becomes `active`; it is active only while wanted and not switched off.
class ProgramWatcherPort {
 public:
  virtual ~ProgramWatcherPort() = default;
  virtual void SetActive(bool active, bool remember) {}
};

// The macro manager and button-function window, closed with the other windows.
class MacroWindowPort {
 public:
  virtual ~MacroWindowPort() = default;
  virtual void Close() {}
};

}  // namespace ui
