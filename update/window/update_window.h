#pragma once
// The update window: a borderless, skinned modal window with two pages, each a skin of its own.
// The list page ("skin_update_hint.ini") shows up to ten offered items (the newer installer
// first, then each device's offered firmware) with tick boxes; the progress page
// ("skin_update_exe.ini") shows what is being downloaded or flashed. With nothing offered the
// window serves to flash a firmware file from disk into the current device (local mode). The
// online update runs the downloads; the window only turns clicks into its calls.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/class_device.h"
#include "device/firmware/firmware_updater.h"
#include "device/main_window_port.h"
#include "platform/pump.h"
#include "skin/qt/skinned_dialog.h"
#include "update/online_update.h"

class QLineEdit;

namespace skin {
class TSkin;
class SkinView;
struct TSkinButton;
}  // namespace skin

namespace update {

class TFormUpdate : public skin::SkinnedDialog, public DownloadView {
  Q_OBJECT
 public:
  static constexpr int kRows = 10;
  static constexpr platform::Tick kBlinkMs = 500;
  // Row table entries besides device n (n > 0: the device with index n - 1).
  static constexpr int kNoItem = -1;
  static constexpr int kInstallerItem = 0;

  // What the window reaches beyond the online update.
  struct Services {
    std::function<std::vector<device::TClassDevice*>()> devices{};
    std::function<device::TClassDevice*()> currentDevice{};
    // The folder chosen for a download-only run; empty when the user cancels.
    std::function<std::filesystem::path()> chooseFolder{};
    // Opens a folder with the desktop's file manager.
    std::function<void(const std::filesystem::path&)> openFolder{};
  };

  TFormUpdate(QWidget* parent, platform::Pump& pump, OnlineUpdate& update,
              device::MainWindowPort& window, device::firmware::FirmwareUpdater& firmware,
              std::filesystem::path skinFolder, Services services);
  ~TFormUpdate() override;

  // Runs the window modally: 1 for OK, 2 for cancel or when a skin cannot be loaded.
  int Run(bool automatic);

  // ---- DownloadView ----
  void ShowProgressPage(bool downloadOnly) override;
  void ShowFolder(const std::filesystem::path& folder) override;
  void ShowDownloadName(const std::u16string& name) override;
  void EnableCloseAndBrowse() override;
  void EnableCancel(bool enabled) override;
  device::firmware::FirmwareProgressTarget ProgressTarget() override;

  // While it runs (tests look through these).
  skin::TSkin* ListPage() const { return listSkin_.get(); }
  skin::TSkin* ProgressPage() const { return progressSkin_.get(); }
  bool ProgressShown() const { return progressShown_; }
  bool LocalMode() const { return localMode_; }
  int RowItem(int row) const { return rowItems_[std::size_t(row)]; }
  QLineEdit* FileEdit() const { return fileField_; }
  int BlinkTag() const { return blinkTag_; }

 protected:
  void reject() override;

 private:
  class FileFieldPort;

  void BuildListPage();
  void BuildProgressPage();
  void FillRow(int row, int item, const std::u16string& caption, const std::u16string& hint,
               bool ticked);
  void ShowPage(bool progress, bool downloadOnly);
  void RefreshActionButtons();
  void StartBlink();
  void StopBlink();
  void Blink();
  void OnClick(skin::TSkin& skin, skin::TSkinButton& button);
  void TickRow(int row);
  void UpdateClick();
  void DownloadClick();
  void CancelClick();
  void BrowseClick();
  device::TClassDevice* DeviceOfItem(int item) const;

  OnlineUpdate& update_;
  device::MainWindowPort& window_;
  device::firmware::FirmwareUpdater& firmware_;
  std::filesystem::path skinFolder_;
  Services services_;

  skin::SkinView* image1_;  // the list page's picture
  skin::SkinView* image2_;  // the progress page's picture
  QLineEdit* fileField_;    // EditLocalFirmwareName
  std::unique_ptr<FileFieldPort> fileFieldPort_;
  std::unique_ptr<skin::TSkin> listSkin_;
  std::unique_ptr<skin::TSkin> progressSkin_;
  std::array<int, kRows> rowItems_{};
  std::filesystem::path shownFolder_;
  bool automatic_ = false;
  bool localMode_ = false;
  bool progressShown_ = false;
  platform::Pump::TimerId blinkTimer_ = 0;
  int blinkTag_ = 0;
};

}  // namespace update
