/*
 * Flashes a device through its HID boot loader. The device is asked to leave for its boot loader,
 * and the boot interface that then appears is checked out of the HID controller. Each request is
 * one output report, and its answer arrives as an input report that the device manager passes to
 * OfferBootInput. BootRequest pairs the two: it clears bootAnswered_, writes the report, and pumps
 * events until the answer arrives, the program terminates, the interface is lost or time runs out.
 * Run goes through entry, erase, write, read-back comparison and restart, showing a status entry
 * for each step and restarting the device after any failure past entry.
 */
#include "device/firmware/hid_boot_loader.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/bytes.h"
#include "device/hid_interface.h"

namespace device::firmware {

HidBootLoader::HidBootLoader(platform::HidController& hid, platform::Pump& pump)
    : hid_(hid), pump_(pump) {}

// An interface still checked out is handed back, so the controller can give it out again.
HidBootLoader::~HidBootLoader() {
  if (platform::HidDevice* boot = std::exchange(bootInterface_, nullptr)) hid_.CheckIn(boot);
}

// Both report lengths must equal kReportLength, because WriteReport always sends a report of
// exactly that size.
bool HidBootLoader::MatchesBootInterface(platform::HidDevice& hid) {
  const platform::HidAttributes ids = hid.Attributes();
  const platform::HidCaps caps = hid.Caps();
  return hid.IsPluggedIn() && ids.vendorId == kVendorId && ids.productId == kProductId &&
         caps.usagePage == kUsagePage && caps.usage == kUsage &&
         caps.inputReportLength == kReportLength && caps.outputReportLength == kReportLength;
}

// An interface that has vanished is handed back first. A new one is claimed only while
// EnterBootLoader is waiting for it, so device passes at other times leave a boot-loader interface
// alone.
void HidBootLoader::PollBootInterfaces() {
  if (bootInterface_ && !IsInterfacePresent(bootInterface_))
    hid_.CheckIn(std::exchange(bootInterface_, nullptr));
  if (!bootInterface_ && waitingForBootLoader_)
    bootInterface_ =
        hid_.CheckOut([](platform::HidDevice& hid) { return MatchesBootInterface(hid); });
}

void HidBootLoader::OfferBootInput(const platform::HidDevice& hid, std::uint8_t reportId,
                                   const std::uint8_t* data, std::size_t size) {
  // Only answers of the exact size from the claimed interface count, so other reports never end a
  // waiting BootRequest.
  if (&hid != bootInterface_ || size != kAnswerSize || !data) return;
  std::copy_n(data, kAnswerSize, bootAnswer_.begin());
  bootAnswered_ = true;
}

// The report layout is byte 0 report ID 0, byte 1 command, bytes 2 and 3 the address, byte 4 the
// count, and the data from byte 5. Data beyond kMaxData is cut off and the remaining bytes stay
// zero. The write succeeds only when the whole report went out.
bool HidBootLoader::WriteReport(std::uint8_t command, std::uint16_t address,
                                std::span<const std::uint8_t> data, std::uint8_t count) {
  if (!IsInterfaceUsable(bootInterface_)) return false;
  std::array<std::uint8_t, kReportLength> report{};
  report[0] = 0;  // the boot loader uses no report IDs
  report[1] = command;
  bytes::PutU16(&report[2], address);
  report[4] = count;
  std::copy_n(data.begin(), std::min(data.size(), kMaxData), report.begin() + 5);
  std::size_t written = 0;
  return bootInterface_->WriteOutputReport(report.data(), report.size(), written) &&
         written == report.size();
}

bool HidBootLoader::BootRequest(std::uint8_t command, std::uint16_t address,
                                std::span<const std::uint8_t> data, std::uint8_t count) {
  // This is cleared before writing, so an answer left over from an earlier request cannot satisfy
  // this one.
  bootAnswered_ = false;
  if (!WriteReport(command, address, data, count)) return false;
  // On a timeout nothing has set bootAnswered_, so the request fails.
  pump_.WaitFor(
      [this] { return bootAnswered_ || pump_.Terminating() || !IsInterfaceUsable(bootInterface_); },
      kAnswerTimeoutMs);
  return bootAnswered_;
}

bool HidBootLoader::WriteRegister(std::uint16_t reg, std::uint16_t value) {
  std::uint8_t data[2];
  bytes::PutU16(data, value);
  return BootRequest(kWriteRegisters, reg, data, sizeof data);
}

// For address 0x1200 the data is 0x00 followed by 0x12 plus kFlashAddressHighOffset. Bits above
// the second byte are dropped by the casts.
bool HidBootLoader::WriteFlashAddress(std::uint32_t address) {
  const std::uint8_t data[2] = {std::uint8_t(address),
                                std::uint8_t((address >> 8) + kFlashAddressHighOffset)};
  return BootRequest(kWriteRegisters, kFlashAddressRegister, data, sizeof data);
}

bool HidBootLoader::EnterBootLoader(TClassDevice& device) {
  // The flag stays set for the whole wait, so the PollBootInterfaces calls made by device passes
  // during the wait claim the new interface.
  waitingForBootLoader_ = true;
  if (device.IsUsable()) {
    // The device answers these requests by leaving for its boot loader; whether it answers them
    // at all does not matter.
    for (int index : kEntryStringIndices) {
      std::u16string ignored;
      // Usability is checked again before each request, because the device may already be leaving
      // after the first one.
      if (device.IsUsable()) device.hidInterface->GetIndexedString(index, ignored);
    }
    pump_.WaitFor(
        [this] { return pump_.Terminating() || IsInterfaceUsable(bootInterface_); },
        kEnterTimeoutMs);
  } else if (!IsInterfaceUsable(bootInterface_)) {
    // A device that is in its boot loader already (a restart that failed earlier) skips the
    // switch; its interface may be plugged in without being claimed yet.
    PollBootInterfaces();
  }
  waitingForBootLoader_ = false;
  return IsInterfaceUsable(bootInterface_) && !pump_.Terminating();
}

// Each block is unlocked, given the erase command and its address, executed and locked again. Any
// request that fails ends the erase. A progress step fires whenever the bytes done since
// kFlashStart reach a multiple of kProgressStep.
bool HidBootLoader::Erase(FirmwareProgress& progress) {
  for (std::uint32_t block = kFlashStart; block < kFlashEnd; block += kEraseBlockSize) {
    if (!WriteRegister(kFlashLockRegister, kFlashUnlockValue) ||
        !WriteRegister(kFlashCommandRegister, kEraseBlockCommand) || !WriteFlashAddress(block) ||
        !BootRequest(kExecute, 0, {}, 0) || !WriteRegister(kFlashLockRegister, 0))
      return false;
    if ((block + kEraseBlockSize - kFlashStart) % kProgressStep == 0) progress.Step(kProgressStep);
  }
  return true;
}

// Unlocking and the program command are sent once for the whole write. Each chunk then takes its
// address and kChunkSize bytes from the image at the same offset, so the image is indexed by flash
// address.
bool HidBootLoader::Write(const FirmwareImage& image, FirmwareProgress& progress) {
  if (!WriteRegister(kFlashLockRegister, kFlashUnlockValue) ||
      !WriteRegister(kFlashCommandRegister, kProgramCommand))
    return false;
  for (std::uint32_t chunk = kFlashStart; chunk < kFlashEnd; chunk += kChunkSize) {
    if (!WriteFlashAddress(chunk) ||
        !BootRequest(kWriteRegisters, kProgramDataRegister, {image.data() + chunk, kChunkSize},
                     kChunkSize))
      return false;
    if ((chunk + kChunkSize - kFlashStart) % kProgressStep == 0) progress.Step(kProgressStep);
  }
  if (!WriteRegister(kFlashLockRegister, 0)) return false;
  // Run sized the range at twice the flash span, so erase and write fill it together. Fill
  // completes the bar even when the steps do not reach the maximum exactly.
  progress.Fill();
  return true;
}

bool HidBootLoader::ReadBack(FirmwareProgress& progress) {
  // The read-back buffer is kept between runs but reset to 0xFF each time. This lets the
  // comparison in Run cover the whole image, including the bytes outside the flash part.
  if (!readBackImage_) readBackImage_ = std::make_unique<FirmwareImage>();
  readBackImage_->fill(0xFF);
  progress.Range(int(kFlashEnd - kFlashStart));
  for (std::uint32_t chunk = kFlashStart; chunk < kFlashEnd; chunk += kChunkSize) {
    // Each read asks for kChunkSize bytes at the chunk address; the address is cut to 16 bits for
    // the report.
    if (!BootRequest(kReadMemory, std::uint16_t(chunk), {}, kChunkSize)) return false;
    // The bytes read lie at answer offsets 4 to 35.
    std::copy_n(bootAnswer_.begin() + 4, kChunkSize, readBackImage_->begin() + chunk);
    if ((chunk + kChunkSize - kFlashStart) % kProgressStep == 0) progress.Step(kProgressStep);
  }
  return true;
}

bool HidBootLoader::Restart(TClassDevice& device) {
  // The restart report gets no answer, because the device leaves, so only its write is attempted.
  WriteReport(kRestart, 0, {}, 0);
  const platform::Tick start = pump_.Now();
  pump_.WaitFor([this] { return pump_.Terminating() || !IsInterfaceUsable(bootInterface_); },
                kRestartTimeoutMs);
  if (IsInterfaceUsable(bootInterface_)) return false;
  // Both waits share one limit. For example, with a limit of 10000 ms and the boot interface gone
  // after 3000 ms, the device has 7000 ms left to come back.
  const platform::Tick spent = platform::Elapsed(start, pump_.Now());
  if (spent < kRestartTimeoutMs)
    pump_.WaitFor([this, &device] { return pump_.Terminating() || device.IsUsable(); },
                  kRestartTimeoutMs - spent);
  return device.IsUsable();
}

// The return value is the last status entry shown. After a failed write or verification the device
// is still restarted so that it leaves the boot loader, but the restart's result does not change
// the failure status.
int HidBootLoader::Run(TClassDevice& device, const FirmwareImage& image,
                       FirmwareProgress& progress) {
  progress.Status(language_entry::kDeviceInitial);
  if (!EnterBootLoader(device)) {
    progress.Status(language_entry::kDeviceInitialFailed);
    return progress.LastStatus();
  }

  progress.Status(language_entry::kDataWriting);
  progress.Range(int(2 * (kFlashEnd - kFlashStart)));
  if (!Erase(progress) || !Write(image, progress)) {
    progress.Status(language_entry::kDataWriteFailed);
    Restart(device);
    return progress.LastStatus();
  }

  progress.Status(language_entry::kDataVerification);
  // Every byte of the image must read back as it was sent; the bytes outside the firmware's part
  // stay 0xFF on both sides unless the image has data there that the device cannot hold.
  if (!ReadBack(progress) || *readBackImage_ != image) {
    progress.Status(language_entry::kDataValidationFailed);
    Restart(device);
    return progress.LastStatus();
  }

  progress.Status(language_entry::kDeviceReboot);
  progress.Status(Restart(device) ? language_entry::kFirmwareUpdateSuccessful
                                  : language_entry::kDeviceRestartFailed);
  return progress.LastStatus();
}

}  // namespace device::firmware
