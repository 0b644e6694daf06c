/*
 * Connects the profile manager window to a device. DeviceHost forwards the window's apply, import,
 * export, record and watcher requests to the device, the main window and the file dialogs.
 * OpenProfileManager seeds the window from the device and applies the edited record on OK.
 */
#include "profile/open_profile_manager.h"

namespace profile {

namespace {

class DeviceHost : public ProfileManagerHost {
 public:
  DeviceHost(device::TClassDevice& device, device::MainWindowPort& mainWindow,
             ProfileFileDialogs& dialogs)
      : device_(device), mainWindow_(mainWindow), dialogs_(dialogs) {}

  void ApplyProfileRecord(const ProfileManagerRecord& record) override {
    ApplyRecordToDevice(record, device_);
    // Keeps the main window's profile menu in step with the applied names.
    mainWindow_.RefreshProfileMenu();
  }
  void ImportProfile(int index) override { dialogs_.ImportProfileDialog(index); }
  void ExportProfile(int index) override { dialogs_.ExportProfileDialog(index); }
  ProfileManagerRecord DeviceRecord() override { return RecordFromDevice(device_); }
  void SetWatcherActive(bool active, bool remember) override {
    mainWindow_.SetWatcherActive(active, remember);
  }

 private:
  device::TClassDevice& device_;
  device::MainWindowPort& mainWindow_;
  ProfileFileDialogs& dialogs_;
};

}  // namespace

int OpenProfileManager(ProfileManagerWindow& window, const std::filesystem::path& skinFolder,
                       device::TClassDevice& device, device::MainWindowPort& mainWindow,
                       ProfileFileDialogs& dialogs, const skin::Rect& where) {
  DeviceHost host(device, mainWindow, dialogs);
  ProfileManagerRecord record = RecordFromDevice(device);
  const int result = window.Run(skinFolder, record, where, host);
  // Only OK applies here; Apply clicks inside the window have already gone through the host.
  if (result == ProfileManagerWindow::kOk) host.ApplyProfileRecord(record);
  return result;
}

}  // namespace profile
