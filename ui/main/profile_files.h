#pragma once
// The file dialogs of the main window: exporting and importing a device's profile (what the
// profile manager asks for), and choosing a firmware file. Each dialog starts in the folder it
// was last left in. A file the device calls its own is neither exported over nor imported.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/pump.h"

class QWidget;

namespace device {
class TClassDevice;
}

namespace ui {

// The name stored in a device's profile record; empty when the record is too short.
std::u16string ProfileName(device::TClassDevice& device, int index);

class ProfileFiles {
 public:
  // Wait for a released mouse button after a dialog closes.
  static constexpr int kButtonWaitMs = 1000;
  // Answers the dialogs without showing them (tests): the open and save answers.
  using Chooser =
      std::function<std::string(bool save, const std::string& folder, const std::string& filter,
                                const std::string& proposed)>;
  using OwnFileTest = std::function<bool(const std::filesystem::path& file)>;

  ProfileFiles(QWidget& window, platform::Pump& pump, OwnFileTest isOwnFile);

  void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  // Every dialog starts in `folder` until the user leaves one elsewhere.
  void SetStartFolder(const std::string& folder);

  // Saves the profile at `profileIndex` to a chosen file; false when nothing was written.
  bool Export(device::TClassDevice& device, int profileIndex);
  // Loads a chosen file into the profile at `profileIndex`; false when nothing was read.
  bool Import(device::TClassDevice& device, int profileIndex);
  // A firmware file to flash, or empty.
  std::string ChooseFirmwareFile(const std::string& filter, const std::string& defaultExtension);

 private:
  std::string Choose(bool save, const std::string& folder, const std::string& filter,
                     const std::string& defaultExtension, const std::string& proposed);
  void WaitForButtonRelease();

  QWidget& window_;
  platform::Pump& pump_;
  OwnFileTest isOwnFile_;
  Chooser chooser_;
  std::string openFolder_;
  std::string saveFolder_;
  std::string firmwareFolder_;
};

}  // namespace ui
