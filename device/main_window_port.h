#pragma once
// Everything the device framework and the device manager ask of the main window, its tray icon,
// the update window, the lighting synchronisation page and the program watcher. The main window
// implements it; until it exists the program runs with NullMainWindowPort, tests with a recording
// stand-in.
#include <cstdint>
#include <cstdio>
#include <string>

class TSkin;

namespace device {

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
  virtual void BindFirmwareProgress(TSkin* skin, const std::string& captionControl,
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
  // The colour window for a lighting colour of the current device's pages (0x00BBGGRR), previewed
  // on the device at `target` while the user chooses. `specialChosen`, when given, is the page's
  // special choice that the ninth user colour stands for. True when the colour or the special
  // choice changed; without a window nothing changes.
  virtual bool ChooseColor(std::uint32_t& colour, std::uint32_t target,
                           std::uint8_t* specialChosen = nullptr) {
    return false;
  }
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
  void BindFirmwareProgress(TSkin*, const std::string&, const std::string&) override {}
  void SetFirmwareProgressRange(int, int, int) override {}
  void SetFirmwareProgress(int) override {}
  void StepFirmwareProgress(int) override {}
  void FillFirmwareProgress() override {}
  void SetFirmwareCaption(const std::u16string&) override {}
};

}  // namespace device
