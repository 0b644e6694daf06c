#pragma once
// Everything the device framework and the device manager ask of the main window, its tray icon,
// the update window, the lighting synchronisation page and the program watcher. The main window
// implements it; until it exists the program runs with NullMainWindowPort, tests with a recording
// stand-in.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "device/page_skin.h"
#include "device/runtime_controls.h"
#include "skin/colour.h"

namespace skin {
class TSkin;
struct TSkinButton;
}  // namespace skin

namespace device {

class TClassDevice;

// The texts and states of the main window's header for the current device.
struct HeaderCaptions {
  std::u16string deviceName;    // "Device Caption", "Device Caption1", "Device Select Popup"
  std::u16string swFwVersion;   // "SW/FW Version"
  std::u16string hwVersion;     // "HW Version"
  bool deviceCycling = false;   // "Next Device Page", "Prev Device Page", "Device Select Popup"
  bool updateTool = false;      // "Update Tool"
  std::string deviceImageFile;  // "Device Image", a file of the skin's image folder
};

class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;

  // Tray icon and "Config": -1 decides from presence, 1 plugged, 0 unplugged (hides the window).
  virtual void SetTrayState(int state) = 0;
  // Shows or refreshes the window for the current device (every device reloads, the current one
  // is selected again).
  virtual void ShowMainWindow(bool show, bool refresh) = 0;
  // Hides the window to the tray.
  virtual void CloseMainWindow() = 0;
  // The window is visible and in the foreground (announcements appear only then).
  virtual bool IsMainWindowInForeground() const = 0;

  virtual void RebuildFunctionPageBar() = 0;
  virtual void RefreshProfileMenu() = 0;
  // Page index 0..4, or -1 for the current device's page to show.
  virtual void SelectFunctionPage(int page) = 0;
  // The window also refreshes "Page Caption" for the page it shows.
  virtual void ShowHeaderCaptions(const HeaderCaptions& captions) = 0;

  // Skinned message box: 1 for OK, 2 for cancel.
  virtual int MessageBox(const std::u16string& title, const std::u16string& message,
                         const std::u16string& secondMessage) = 0;
  // A start-up failure with one of the program's fixed English texts.
  virtual void ShowStartupFailure(const std::string& text) = 0;

  // The program watcher: with `remember` the wanted state becomes `active`.
  virtual void SetWatcherActive(bool active, bool remember) = 0;
  virtual bool IsSyncPageShown() const = 0;
  virtual void RefreshSyncKinds(int presentKindMask, bool preview) = 0;
  // The online update found something to offer ("Update Tool" is enabled for it).
  virtual bool UpdateOffered() const = 0;
  // The update window checks again which device firmware it can offer.
  virtual void RecheckFirmwareOffer() = 0;

  // Busy mode freezes the window during long device work; calls nest.
  virtual void EnterBusy() = 0;
  virtual void LeaveBusy() = 0;
  // Where firmware progress shows; an empty binding turns the progress calls into no-ops. A null
  // skin with control names means the main window's own skin.
  virtual void BindFirmwareProgress(skin::TSkin* skin, const std::string& captionControl,
                                    const std::string& progressControl) = 0;
  virtual void SetFirmwareProgressRange(int minimum, int maximum, int value) = 0;
  virtual void SetFirmwareProgress(int value) = 0;
  virtual void StepFirmwareProgress(int step) = 0;
  virtual void FillFirmwareProgress() = 0;
  virtual void SetFirmwareCaption(const std::u16string& text) = 0;
  // The main window takes no input while a device's firmware is replaced.
  virtual void EnableMainWindow(bool enabled) {}
  // The firmware file dialog with its filter ("description|mask") and default extension: the
  // file the user picked, or empty when none.
  virtual std::string ChooseFirmwareFile(const std::string& filter,
                                         const std::string& defaultExtension) {
    return {};
  }

  // ---- Pages ----
  // A page skin in the window's page area, its image at (left, top) of the window; nothing when
  // the skin file or its pictures are missing. Clicks go to `onClick` (or to the handler given
  // later with PageSkin::SetClickHandler).
  virtual std::unique_ptr<PageSkin> CreatePageSkin(const std::filesystem::path& skinDir,
                                                   const std::string& skinFile, int left, int top,
                                                   PageClickHandler onClick = {}) {
    return nullptr;
  }
  // Hides every edit, list and colour control of the window before another page shows.
  virtual void HideNativeControls() {}
  // The window is shown and not minimised (pages that refresh themselves stop otherwise).
  virtual bool IsMainWindowVisible() const { return false; }
  // The device whose pages the window shows, or none.
  virtual const TClassDevice* ShownDevice() const { return nullptr; }
  // The current device's pages are built anew from its profile (after a reset or import).
  virtual void RefreshDevicePages() {}

  // ---- Run-time controls (each kind at most kMaxRuntimeControls) ----
  // Each fills the reference when it is still empty; false when it stays empty. `owner` is the
  // skin whose window holds the control; none means the main window.
  virtual bool CreateRuntimeEdit(std::unique_ptr<RuntimeEdit>& edit, bool readOnly,
                                 skin::TSkin* owner, EditKeyHandler onKey,
                                 EditChangeHandler onChange, int maxLength) {
    return false;
  }
  // Text centred, no automatic selection on focus.
  virtual bool CreateRuntimeCenterEdit(std::unique_ptr<RuntimeEdit>& edit, bool readOnly,
                                       skin::TSkin* owner, EditChangeHandler onChange,
                                       EditKeyHandler onKey, int maxLength) {
    return false;
  }
  // As CreateRuntimeCenterEdit, taking only digits and control keys.
  virtual bool CreateRuntimeDigitEdit(std::unique_ptr<RuntimeEdit>& edit, bool readOnly,
                                      skin::TSkin* owner, EditChangeHandler onChange,
                                      EditKeyHandler onKey, int maxLength) {
    return false;
  }
  virtual bool CreateColourPanelGroup(std::unique_ptr<ColourPanelGroup>& group,
                                      ColourHandler onColour, skin::TSkin* owner,
                                      ColourEditHandler onEdit) {
    return false;
  }
  virtual bool CreateRuntimeMenu(std::unique_ptr<RuntimeMenu>& menu, skin::TSkin* owner) {
    return false;
  }
  virtual bool CreateRuntimeTimer(std::unique_ptr<RuntimeTimer>& timer, int intervalMs,
                                  TimerHandler onTick, bool enabled) {
    return false;
  }

  // ---- Menus ----
  // Pops the menu up at a skin control: below it, or to its right; modal. `onChoose` gets the
  // chosen item's tag after the menu closed; nothing when the menu was dismissed.
  virtual void PopupSkinMenu(RuntimeMenu& menu, skin::TSkin& skin, std::string_view control,
                             std::function<void(int tag)> onChoose, bool toRight) {}
  // The button-assignment menu at a skin control, its device-dependent items set for the
  // current device; `onChoose` gets the chosen item's name ("MouseBtnLeft", "MacroManagement").
  virtual void PopupButtonAssignmentMenu(skin::TSkin& skin, std::string_view control,
                                         std::function<void(std::string_view item)> onChoose) {}
  // A skinned pop-up menu is open (pages that refresh themselves wait).
  virtual bool IsSkinMenuOpen() const { return false; }

  // The online update check found `count` updates (0: none): the update button shows it, and
  // the update window opens on its own once the window is shown and in front.
  virtual void SetUpdateCount(int count) {}
  // A firmware update runs: the window keeps the update hint back, and pages that refresh
  // themselves wait.
  virtual void SetUpdatingFirmware(bool updating) {}
  virtual bool UpdatingFirmware() const { return false; }

  // The interface font for the window, its skins and every device's pages.
  virtual void ApplyInterfaceFont(const std::string& fontName, int charset) {}

  // ---- Pop-up windows ----
  // The colour window for a lighting colour (0x00BBGGRR) and its option byte (the page's special
  // choice that the ninth user colour stands for); true when either changed on OK. While the
  // user chooses, the current device previews each colour at `target`, which only the calling
  // page and its device interpret.
  virtual bool ChooseColor(skin::Colour& colour, std::uint8_t* option = nullptr,
                           std::uint32_t target = 0) {
    return false;
  }
  // Profile export and import through the file dialogs; true when the device transferred it.
  virtual bool ExportProfileDialog(int profileIndex) { return false; }
  virtual bool ImportProfileDialog(int profileIndex) { return false; }
};

// The stand-in of the program before the main window exists: shows nothing, answers "cancel"
// and "not visible".
class NullMainWindowPort : public MainWindowPort {
 public:
  void SetTrayState(int) override {}
  void ShowMainWindow(bool, bool) override {}
  void CloseMainWindow() override {}
  bool IsMainWindowInForeground() const override { return false; }
  void RebuildFunctionPageBar() override {}
  void RefreshProfileMenu() override {}
  void SelectFunctionPage(int) override {}
  void ShowHeaderCaptions(const HeaderCaptions&) override {}
  int MessageBox(const std::u16string&, const std::u16string&, const std::u16string&) override {
    return 2;
  }
  // A failure must not go unseen even without a window.
  void ShowStartupFailure(const std::string& text) override {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  void SetWatcherActive(bool, bool) override {}
  bool IsSyncPageShown() const override { return false; }
  void RefreshSyncKinds(int, bool) override {}
  bool UpdateOffered() const override { return false; }
  void RecheckFirmwareOffer() override {}
  void EnterBusy() override {}
  void LeaveBusy() override {}
  void BindFirmwareProgress(skin::TSkin*, const std::string&, const std::string&) override {}
  void SetFirmwareProgressRange(int, int, int) override {}
  void SetFirmwareProgress(int) override {}
  void StepFirmwareProgress(int) override {}
  void FillFirmwareProgress() override {}
  void SetFirmwareCaption(const std::u16string&) override {}
};

}  // namespace device
