/*
 * Drives one firmware update from start to end. UpdateFirmware takes the offered file or asks the
 * main window for one. CheckFile loads it into the image buffer and holds the image against the
 * checksum in the file name and against the boot-loader kind. Flash then disables the main window,
 * binds the progress display and runs the kind's procedure on a copy of the image. The update
 * state reaches the device manager through the Hooks, and updateDevice_ refuses a second update
 * while one is running.
 */
#include "device/firmware/firmware_updater.h"

#include "common/utf16.h"
#include "common/version_text.h"
#include "device/firmware/file_name_scan.h"
#include "device/firmware/firmware_progress.h"
#include "device/firmware/firmware_texts.h"
#include "device/firmware/register_boot_loader.h"
#include "device/firmware/register_port.h"
#include "device/language_text.h"

namespace device::firmware {

FirmwareUpdater::FirmwareUpdater(platform::HidController& hid, platform::Pump& pump,
                                 MainWindowPort& window)
    : pump_(pump), window_(window), bootLoader_(hid, pump) {}

// The buffer is made only on the first call and reused after that, so every later load writes into
// the same 64 KiB array.
FirmwareImage& FirmwareUpdater::ImageBuffer() const {
  if (!firmwareImage_) {
    firmwareImage_ = std::make_unique<FirmwareImage>();
    firmwareImage_->fill(0xFF);
  }
  return *firmwareImage_;
}

bool FirmwareUpdater::LoadFirmwareImage(const std::filesystem::path& file,
                                        const std::vector<std::string>* lines) {
  // The checksum the loader computes goes into imageChecksum_, and CheckFile compares the file
  // name's checksum with it.
  return firmware::LoadFirmwareImage(file, lines, ImageBuffer(), imageChecksum_);
}

bool FirmwareUpdater::ImageFitsKind(int kind, const FirmwareImage& image) {
  switch (kind) {
    case kHidBootLoaderKind: return HidBootLoader::ImageFits(image);
    case kRegisterBootLoaderKind: return RegisterBootLoader::ImageFits(image);
    default: return false;  // no procedure for other kinds: nothing is flashed
  }
}

// The image is loaded first because its checksum is what the name must match. For example, a name
// read as version 0x0105 and checksum 0x3A7C passes only if the loaded image also sums to 0x3A7C.
// A pattern that reads only one number gives assigned 1 and is rejected.
bool FirmwareUpdater::CheckFile(TClassDevice& device, const std::string& file,
                                const std::vector<std::string>* lines, unsigned& version) {
  if (!LoadFirmwareImage(file, lines)) return false;
  // The pattern is matched against the bare file name, so the directory part never takes part in
  // the scan.
  const std::string fileName = std::filesystem::path(file).filename().string();
  const FirmwareFileName name = ReadFirmwareFileName(device.FirmwareFilePattern(), fileName);
  // Without the checksum in the name there is nothing to hold the image against.
  if (name.assigned < 2 || name.checksum != imageChecksum_) return false;
  version = name.version;
  return ImageFitsKind(device.BootLoaderKind(), ImageBuffer());
}

int FirmwareUpdater::UpdateFirmware(TClassDevice& device, FirmwareFileField* edit,
                                    bool useOffered, const FirmwareProgressTarget* target) {
  // An update started from inside a running one (through the UI it keeps alive) would share
  // its boot-loader state.
  if (updateDevice_) return kNoFile;
  // This is set before any UI runs, so a nested call made through the dialogs hits the guard
  // above. It is cleared at the single exit below.
  updateDevice_ = &device;
  lastStatus_ = 0;
  if (edit) edit->SetEnabled(false);

  std::string file;
  const std::vector<std::string>* lines = nullptr;
  if (useOffered) {
    file = device.offeredFirmwareFile;
    lines = &device.firmwareFileLines;
  } else {
    // The filter is passed as "description|mask"; an empty result means the user chose nothing,
    // and the call then returns kNoFile.
    file = window_.ChooseFirmwareFile(
        device.FirmwareFileDescription() + "|" + device.FirmwareFileMask(), kDefaultExtension);
  }

  int result = kNoFile;
  if (!file.empty()) {
    unsigned version = 0;
    result = CheckFile(device, file, lines, version) ? kDone : kFileRejected;
    if (edit) edit->ShowFileName(utf16::FromUtf8(file));
    const std::u16string title = LanguageText(device.DisplayNameTextIndex());
    if (result == kFileRejected) {
      window_.MessageBox(title, FirmwareText(language_entry::kFirmwareFileError), u"");
    } else {
      // An offered file skips the question. Otherwise only an answer of 1 from the message box
      // flashes. Declining still returns kDone, because the file itself passed its checks.
      const bool confirmed =
          useOffered ||
          window_.MessageBox(title,
                             FirmwareText(language_entry::kConfirmFirmwareUpdate) + u"\n\n(FW: " +
                                 utf16::FromUtf8(VersionText(std::uint16_t(version))) + u")",
                             u"") == 1;
      if (confirmed) Flash(device, target);
    }
  }

  if (edit) edit->SetEnabled(true);
  updateDevice_ = nullptr;
  return result;
}

// Keeps the updater's own flag and tells the device manager, which counts the device as present
// while its interface is gone.
void FirmwareUpdater::SetUpdateState(TClassDevice* device, bool running) {
  updatingFirmware_ = running;
  if (hooks_.updateState) hooks_.updateState(device, running);
}

void FirmwareUpdater::Flash(TClassDevice& device, const FirmwareProgressTarget* target) {
  // The main window is disabled before the update is marked running, so the user cannot act on the
  // device while its interface disappears.
  window_.EnableMainWindow(false);
  SetUpdateState(&device, true);
  if (target)
    window_.BindFirmwareProgress(target->skin, target->captionControl, target->progressControl);
  else
    window_.BindFirmwareProgress(nullptr, kMainCaptionControl, kMainProgressControl);

  // The procedure works on its own copy: the UI it keeps running may load another file.
  const auto image = std::make_unique<FirmwareImage>(ImageBuffer());
  FirmwareProgress progress(window_);
  // CheckFile has already rejected every kind other than 2 and 3, so this else branch handles kind
  // 3. That path works only for a device that exposes a register port; without one, the update
  // ends at "Device initial failed!".
  if (device.BootLoaderKind() == kHidBootLoaderKind) {
    bootLoader_.Run(device, *image, progress);
  } else {
    auto* programmable = dynamic_cast<RegisterProgrammable*>(&device);
    RegisterPort* port = programmable ? programmable->FirmwareRegisterPort() : nullptr;
    if (port)
      RegisterBootLoader(pump_).Run(*port, *image, progress);
    else
      progress.Status(language_entry::kDeviceInitialFailed);
  }
  lastStatus_ = progress.LastStatus();

  // The display is unbound before the update state is cleared, so no later status text lands on a
  // target that may be gone.
  window_.BindFirmwareProgress(nullptr, {}, {});
  SetUpdateState(&device, false);
  window_.EnableMainWindow(true);
  // A new secondary firmware (the light controller's) is read by an internal refresh, which
  // still needs to know the device that was updated.
  if (device.HasSecondaryFirmware() && hooks_.refreshDevices) hooks_.refreshDevices();
  SetUpdateState(nullptr, false);
}

}  // namespace device::firmware
