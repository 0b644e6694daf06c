#pragma once
// The main window's "Profile Management": the profile manager on the current device's names and
// bound programs. OK and "Profile Apply" write them into the device's profiles, refresh the main
// window's profile menu and make the chosen profile current.
#include <filesystem>

#include "device/class_device.h"
#include "device/main_window_port.h"
#include "profile/profile_manager_window.h"

namespace profile {

// The main window's profile file dialogs (import asks for a file and loads it into the profile,
// export asks for a file and saves the profile there).
class ProfileFileDialogs {
 public:
  virtual ~ProfileFileDialogs() = default;
  virtual void ImportProfileDialog(int profileIndex) = 0;
  virtual void ExportProfileDialog(int profileIndex) = 0;
};

// 1 for OK, 2 for cancel (or when the skin cannot be loaded).
int OpenProfileManager(ProfileManagerWindow& window, const std::filesystem::path& skinFolder,
                       device::TClassDevice& device, device::MainWindowPort& mainWindow,
                       ProfileFileDialogs& dialogs, const skin::Rect& where);

}  // namespace profile
