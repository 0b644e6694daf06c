#pragma once
// Replacing a device's firmware from an Intel HEX file: the file is chosen (or offered by the
// online update), read into the 64 KiB image, checked against the name the class's pattern reads
// (version and checksum) and against what the class's boot loader can hold, confirmed by the
// user, and then flashed by the procedure of the class's boot-loader kind, with status texts and
// progress on the bound display.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/class_device.h"
#include "device/firmware/hid_boot_loader.h"
#include "device/firmware/intel_hex.h"
#include "device/main_window_port.h"
#include "platform/hid/hid_controller.h"
#include "platform/pump.h"

namespace device::firmware {

// The edit control that shows the chosen file (the update window's file field).
class FirmwareFileField {
 public:
  virtual ~FirmwareFileField() = default;
  virtual void SetEnabled(bool enabled) = 0;
  // Shows the file with the caret at its end.
  virtual void ShowFileName(const std::u16string& file) = 0;
};

// Where status and progress of an update show.
struct FirmwareProgressTarget {
  skin::TSkin* skin = nullptr;
  std::string captionControl;
  std::string progressControl;
};

class FirmwareUpdater {
 public:
  // Results of UpdateFirmware.
  static constexpr int kNoFile = -1;
  static constexpr int kDone = 0;  // flashed (whatever the outcome) or declined
  static constexpr int kFileRejected = 1;
  // The main window's own display, used when no target is given.
  static constexpr const char* kMainCaptionControl = "Update FW State Caption";
  static constexpr const char* kMainProgressControl = "Update FW ProgressBar";
  static constexpr const char* kDefaultExtension = ".HEX";
  // Boot-loader kinds with a procedure (TClassDevice::BootLoaderKind).
  static constexpr int kHidBootLoaderKind = 2;
  static constexpr int kRegisterBootLoaderKind = 3;

  // The device manager's part in an update: it marks the device being updated (which then
  // counts as present while its own interface is gone), and re-reads the device list so that a
  // new secondary firmware version shows.
  struct Hooks {
    std::function<void(TClassDevice* device, bool running)> updateState;
    std::function<void()> refreshDevices;
  };

  FirmwareUpdater(platform::HidController& hid, platform::Pump& pump, MainWindowPort& window);
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // Returns kNoFile when no file was chosen (nothing shown), kFileRejected for a file that fails
  // a check ("Firmware file error!", nothing sent), kDone otherwise. `edit` and `target` may be
  // none; with `useOffered` the device's offered file and its downloaded lines are flashed without
  // a question.
  int UpdateFirmware(TClassDevice& device, FirmwareFileField* edit, bool useOffered,
                     const FirmwareProgressTarget* target);

  // Reads the image; see firmware::LoadFirmwareImage.
  bool LoadFirmwareImage(const std::filesystem::path& file,
                         const std::vector<std::string>* lines = nullptr);
  const FirmwareImage& Image() const { return ImageBuffer(); }
  std::uint16_t ImageChecksum() const { return imageChecksum_; }

  // Called by the device manager on every device change and for every input report.
  void PollBootInterfaces() { bootLoader_.PollBootInterfaces(); }
  void OfferBootInput(const platform::HidDevice& hid, std::uint8_t reportId,
                      const std::uint8_t* data, std::size_t size) {
    bootLoader_.OfferBootInput(hid, reportId, data, size);
  }

  TClassDevice* UpdateDevice() const { return updateDevice_; }
  bool UpdatingFirmware() const { return updatingFirmware_; }
  // The status entry the last UpdateFirmware ended with (286, 288, 290, 292 or 293); 0 when it
  // flashed nothing.
  int LastStatus() const { return lastStatus_; }
  const HidBootLoader& BootLoader() const { return bootLoader_; }

  // Whether a class of `kind` can take the image (kind 3: nothing outside its flash part).
  static bool ImageFitsKind(int kind, const FirmwareImage& image);

 private:
  bool CheckFile(TClassDevice& device, const std::string& file,
                 const std::vector<std::string>* lines, unsigned& version);
  void Flash(TClassDevice& device, const FirmwareProgressTarget* target);
  void SetUpdateState(TClassDevice* device, bool running);

  platform::Pump& pump_;
  MainWindowPort& window_;
  Hooks hooks_;
  HidBootLoader bootLoader_;
  // The image last loaded, made erased (every byte 0xFF) on first use: most runs load none, and
  // 64 KB made at start would stay resident for nothing.
  FirmwareImage& ImageBuffer() const;
  mutable std::unique_ptr<FirmwareImage> firmwareImage_;
  std::uint16_t imageChecksum_ = 0;
  TClassDevice* updateDevice_ = nullptr;
  bool updatingFirmware_ = false;
  int lastStatus_ = 0;
};

}  // namespace device::firmware
