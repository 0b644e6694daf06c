#pragma once
// TForm1, the program's main window: borderless, shaped and drawn by the main skin
// ("skin_main.ini"), with the current device's header, the function-page bar, the profile
// selector, OK/Apply/Cancel, the language, update and reset buttons, and below the bar the
// current device's pages (or the lighting synchronisation page). Start-up and the device manager
// drive it through ui::StartupWindow and device::MainWindowPort. It dispatches the main skin's
// clicks and shows, hides and closes the window; each other job has its own piece in ui/main:
// main_skin_style and device_header (skin and header), function_bar, main_menus, page_host (the
// pages and their run-time controls), busy_mode, firmware_progress, update_button,
// profile_files (file dialogs) and tray.
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "device/device_manager.h"
#include "device/main_window_port.h"
#include "skin/qt/skin_view.h"
#include "ui/main/function_bar.h"
#include "ui/main/main_menus.h"
#include "ui/main/page_host.h"
#include "ui/main/profile_files.h"
#include "ui/pop_up_ports.h"
#include "ui/startup_window.h"

class QMenu;
class QAction;

namespace ui {

class TrayIcon;
class SystemTray;
class BusyMode;
class DeviceHeader;
class UpdateButton;
class FirmwareProgress;

class TForm1 : public QWidget, public device::MainWindowPort, public ui::StartupWindow {
 public:
  // What the window's commands do in the application.
  struct Actions {
    std::function<void()> config{};  // the tray's "Config", its double click
    std::function<void()> exit{};    // the tray's "Exit"
    std::function<void()> close{};   // closing the window ("Exit", "Cancel", "Ok", the close key)
  };
  // The windows the main window opens; the stand-ins where none is given.
  struct PopUps {
    MessageBoxPort* messageBox = nullptr;
    UpdateWindowPort* update = nullptr;
    SyncPagePort* sync = nullptr;
    ProfileManagerPort* profiles = nullptr;
    ColourWindowPort* colours = nullptr;
    ProgramWatcherPort* watcher = nullptr;
    LanguagePort* language = nullptr;
    MacroWindowPort* macros = nullptr;
  };
  static constexpr int kForegroundWaitMs = 1000;  // 20 steps of 50 ms

  explicit TForm1(platform::Pump& pump);
  ~TForm1() override;

  void SetActions(Actions actions) { actions_ = std::move(actions); }
  void SetDevices(device::DeviceManager* devices) { devices_ = devices; }
  void SetPopUps(const PopUps& popUps);
  // The help address ("WWW"); empty: "Help" and "Web1" do nothing.
  void SetHelpAddress(std::string www) { www_ = std::move(www); }
  void SetSkinFolder(std::filesystem::path folder) { skinDir_ = std::move(folder); }
  // Answers the file dialogs without showing them (tests).
  void SetFileChooser(ProfileFiles::Chooser chooser);

  // ---- device::MainWindowPort ----
  void SetTrayState(int state) override;
  void ShowMainWindow(bool show, bool refresh) override;
  void CloseMainWindow() override;
  bool IsMainWindowInForeground() const override;
  void RebuildFunctionPageBar() override;
  void RefreshProfileMenu() override;
  void SelectFunctionPage(int page) override;
  void ShowHeaderCaptions(const device::HeaderCaptions& captions) override;
  int MessageBox(const std::u16string& title, const std::u16string& message,
                 const std::u16string& secondMessage) override;
  void ShowStartupFailure(const std::string& text) override;
  void SetWatcherActive(bool active, bool remember) override;
  bool IsSyncPageShown() const override;
  void RefreshSyncKinds(int presentKindMask, bool preview) override;
  bool UpdateOffered() const override;
  void RecheckFirmwareOffer() override;
  void EnterBusy() override;
  void LeaveBusy() override;
  void BindFirmwareProgress(skin::TSkin* skin, const std::string& captionControl,
                            const std::string& progressControl) override;
  void SetFirmwareProgressRange(int minimum, int maximum, int value) override;
  void SetFirmwareProgress(int value) override;
  void StepFirmwareProgress(int step) override;
  void FillFirmwareProgress() override;
  void SetFirmwareCaption(const std::u16string& text) override;
  void EnableMainWindow(bool enabled) override;
  std::string ChooseFirmwareFile(const std::string& filter,
                                 const std::string& defaultExtension) override;
  std::unique_ptr<device::PageSkin> CreatePageSkin(const std::filesystem::path& skinDir,
                                                   const std::string& skinFile, int left, int top,
                                                   device::PageClickHandler onClick) override;
  void HideNativeControls() override;
  bool IsMainWindowVisible() const override;
  const device::TClassDevice* ShownDevice() const override;
  void RefreshDevicePages() override;
  bool CreateRuntimeEdit(std::unique_ptr<device::RuntimeEdit>& edit, bool readOnly,
                         skin::TSkin* owner, device::EditKeyHandler onKey,
                         device::EditChangeHandler onChange, int maxLength) override;
  bool CreateRuntimeCenterEdit(std::unique_ptr<device::RuntimeEdit>& edit, bool readOnly,
                               skin::TSkin* owner, device::EditChangeHandler onChange,
                               device::EditKeyHandler onKey, int maxLength) override;
  bool CreateRuntimeDigitEdit(std::unique_ptr<device::RuntimeEdit>& edit, bool readOnly,
                              skin::TSkin* owner, device::EditChangeHandler onChange,
                              device::EditKeyHandler onKey, int maxLength) override;
  bool CreateColourPanelGroup(std::unique_ptr<device::ColourPanelGroup>& group,
                              device::ColourHandler onColour, skin::TSkin* owner,
                              device::ColourEditHandler onEdit) override;
  bool CreateRuntimeMenu(std::unique_ptr<device::RuntimeMenu>& menu, skin::TSkin* owner) override;
  bool CreateRuntimeTimer(std::unique_ptr<device::RuntimeTimer>& timer, int intervalMs,
                          device::TimerHandler onTick, bool enabled) override;
  void PopupSkinMenu(device::RuntimeMenu& menu, skin::TSkin& skin, std::string_view control,
                     std::function<void(int tag)> onChoose, bool toRight) override;
  void PopupButtonAssignmentMenu(skin::TSkin& skin, std::string_view control,
                                 std::function<void(std::string_view item)> onChoose) override;
  bool IsSkinMenuOpen() const override;
  void SetUpdateCount(int count) override;
  void SetUpdatingFirmware(bool updating) override { updatingFirmware_ = updating; }
  bool UpdatingFirmware() const override;
  void ApplyInterfaceFont(const std::string& fontName, int charset) override;
  bool ChooseColor(skin::Colour& colour, std::uint8_t* option, std::uint32_t target) override;
  bool ExportProfileDialog(int profileIndex) override;
  bool ImportProfileDialog(int profileIndex) override;

  // ---- ui::StartupWindow ----
  void PrepareConstruction() override;
  void ShowTrayIcon(const std::string& tooltip) override;
  bool BuildMainWindow() override;
  void CompleteConstruction(const std::string& caption) override;
  void RefreshTexts() override;
  void ApplyLanguageFont(bool shuttingDown) override;
  void GiveTrayMenu() override;
  void EnableTrayAndCheckUpdate() override;
  void CloseOtherWindows() override;
  void EndSyncPreview() override;
  void HideToTray() override;
  void ReleaseSkins() override;
  void ReleaseTrayIcons() override;

  // ---- What the user does ----
  // The main skin's click handler, by control name.
  void MainSkinClick(const std::string& control);
  // The Qt menu each pop-up opens; tests choose from it.
  using MenuChooser = MainMenus::Chooser;
  void SetMenuChooser(MenuChooser chooser);
  void OpenProfileManager(int left, int top, int width, int height);
  // "Apply": the lighting page when it is shown, then every device commits its current profile.
  // Changes made over the session bus end the same way.
  void ApplyClick();

  // ---- State, for the windows that ask and for tests ----
  skin::TSkin* MainSkin() const { return mainSkin_.get(); }
  skin::SkinView* Image1() const { return image1_; }
  int BusyDepth() const;
  int UpdateCount() const;
  bool AutoUpdateHint() const;
  QPoint PageOrigin() const { return {pageLeft_, pageTop_}; }
  QMenu* TrayMenu() const;
  QMenu* LanguageMenu() const;
  QMenu* ProfileMenu() const;
  QMenu* DeviceMenu() const;
  QMenu* ButtonMenu() const;
  TrayIcon* Tray() const;
  RuntimeControlFactory& Controls();
  const PageArea& Pages() const;
  const FunctionBar& Bar() const { return *bar_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  device::TClassDevice* CurrentDevice() const;
  bool Handling() const;
  void FillProfileMenu();
  void ApplyHeaderCaptions();
  void ResetAllHover();
  // ShowMainWindow, with whether the window counts as shown before.
  void ShowWindowFrom(bool show, bool refresh, bool wasShown);
  // Hidden, the window lets the pictures of its skin and of every page go; shown, the skin and
  // the page in sight take theirs back as they paint, the pages behind keep only their
  // composites.
  void SetSkinsInSight(bool shown);
  void ReleaseFonts();
  void OpenHelp();
  void DeviceSelectPopup();
  void ResetDefaultClick();
  void SetPageCaption(int page);
  std::u16string Text(int entry) const;

  platform::Pump& pump_;
  device::DeviceManager* devices_ = nullptr;
  Actions actions_;
  PopUps popUps_;
  // The stand-ins for pop-ups not given.
  struct StandIns;
  std::unique_ptr<StandIns> standIns_;
  std::string www_;
  std::filesystem::path skinDir_;

  // Image1 and the main skin.
  QPointer<skin::SkinView> image1_;
  std::unique_ptr<skin::TSkin> mainSkin_;
  int pageLeft_ = 0;
  int pageTop_ = 0;
  std::unique_ptr<PageHost> pages_;
  device::HeaderCaptions headerCaptions_;
  std::unique_ptr<DeviceHeader> header_;
  int shownPage_ = -1;
  std::unique_ptr<MainMenus> menus_;
  std::unique_ptr<SystemTray> tray_;
  std::unique_ptr<FunctionBar> bar_;
  std::unique_ptr<BusyMode> busy_;
  std::unique_ptr<FirmwareProgress> progress_;
  std::unique_ptr<UpdateButton> updateButton_;
  bool updatingFirmware_ = false;
  std::unique_ptr<ProfileFiles> files_;

  bool painted_ = false;
  // Closed without a tray: minimised, and a restore from the taskbar shows it again.
  bool closedToTaskbar_ = false;
};

}  // namespace ui
