#pragma once
// Boot-loader kind 2 (the gaming mouse): the device is switched into a boot-loader HID interface
// of its own, whose flash is erased, written and read back through 37-byte reports, and which is
// then restarted into the new firmware. The device-change handling claims and releases that
// interface (PollBootInterfaces); every input report passes OfferBootInput.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "device/class_device.h"
#include "device/firmware/firmware_progress.h"
#include "device/firmware/intel_hex.h"
#include "platform/hid/hid_controller.h"
#include "platform/pump.h"

namespace device::firmware {

class HidBootLoader {
 public:
  // ---- Fixed by the device firmware ----
  // The boot-loader interface.
  static constexpr std::uint16_t kVendorId = 0x1209;
  static constexpr std::uint16_t kProductId = 0x0B10;
  static constexpr std::uint16_t kUsagePage = 0xFF32;
  static constexpr std::uint16_t kUsage = 0x0000;
  static constexpr std::size_t kReportLength = 37;  // report ID byte included, both ways
  static constexpr std::size_t kAnswerSize = 36;    // data bytes of an answer
  static constexpr std::size_t kMaxData = 32;
  // String-descriptor requests to the device's own interface that switch it to the boot loader.
  static constexpr std::array<int, 3> kEntryStringIndices = {0xB5, 0x5B, 0xA7};
  // Written to the flash lock register to unlock; 0 locks.
  static constexpr std::uint16_t kFlashUnlockValue = 0xA55A;

  // Commands (report byte 1).
  static constexpr std::uint8_t kWriteRegisters = 0xF0;
  static constexpr std::uint8_t kExecute = 0xEF;
  static constexpr std::uint8_t kReadMemory = 0xF1;
  static constexpr std::uint8_t kRestart = 0xBB;
  // Registers.
  static constexpr std::uint16_t kFlashAddressRegister = 0x18C8;
  static constexpr std::uint16_t kProgramDataRegister = 0x18CA;
  static constexpr std::uint16_t kFlashCommandRegister = 0x18CC;
  static constexpr std::uint16_t kFlashLockRegister = 0x18CE;
  // Flash commands.
  static constexpr std::uint16_t kEraseBlockCommand = 0x0753;
  static constexpr std::uint16_t kProgramCommand = 0x01E0;
  // The flash address register takes the image address with 0x40 added to its high byte.
  static constexpr std::uint8_t kFlashAddressHighOffset = 0x40;
  // The firmware's part of the image.
  static constexpr std::uint32_t kFlashStart = 0xC000;
  static constexpr std::uint32_t kFlashEnd = 0xF800;
  static constexpr std::uint32_t kEraseBlockSize = 512;
  static constexpr std::uint32_t kChunkSize = 32;

  // ---- Our own time limits ----
  static constexpr platform::Tick kAnswerTimeoutMs = 3000;
  // A USB device re-enumerates in well under a second; the system may take a few more to create
  // and grant the new hidraw node.
  static constexpr platform::Tick kEnterTimeoutMs = 10000;
  static constexpr platform::Tick kRestartTimeoutMs = 10000;
  static constexpr int kProgressStep = 1024;

  HidBootLoader(platform::HidController& hid, platform::Pump& pump);
  ~HidBootLoader();
  HidBootLoader(const HidBootLoader&) = delete;
  HidBootLoader& operator=(const HidBootLoader&) = delete;

  // Releases an unplugged boot-loader interface; claims one while waiting for the boot loader.
  void PollBootInterfaces();
  // Keeps the answer when the report comes from the boot-loader interface with 36 data bytes.
  void OfferBootInput(const platform::HidDevice& hid, std::uint8_t reportId,
                      const std::uint8_t* data, std::size_t size);

  // The whole procedure for `device`; the image is the caller's copy. Shows status texts and
  // progress, and returns the last status entry shown (286, 288, 290, 292 or 293).
  int Run(TClassDevice& device, const FirmwareImage& image, FirmwareProgress& progress);

  // One request: writes the report and waits up to 3000 ms for an answer. False when there is no
  // usable boot-loader interface, the write fails or no answer comes.
  bool BootRequest(std::uint8_t command, std::uint16_t address,
                   std::span<const std::uint8_t> data, std::uint8_t count);

  static bool MatchesBootInterface(platform::HidDevice& hid);
  // The image holds nothing outside the firmware's part (every such byte is 0xFF): the procedure
  // writes only that part, and data elsewhere would fail the read-back after the flash is erased.
  static bool ImageFits(const FirmwareImage& image) {
    return ImageWithin(image, kFlashStart, kFlashEnd);
  }
  platform::HidDevice* BootInterface() const { return bootInterface_; }
  bool WaitingForBootLoader() const { return waitingForBootLoader_; }
  const std::array<std::uint8_t, kAnswerSize>& BootAnswer() const { return bootAnswer_; }

 private:
  bool EnterBootLoader(TClassDevice& device);
  bool WriteRegister(std::uint16_t reg, std::uint16_t value);
  bool WriteFlashAddress(std::uint32_t address);
  bool Erase(FirmwareProgress& progress);
  bool Write(const FirmwareImage& image, FirmwareProgress& progress);
  bool ReadBack(FirmwareProgress& progress);
  // Sends the restart command; true when the device's own interface came back.
  bool Restart(TClassDevice& device);
  bool WriteReport(std::uint8_t command, std::uint16_t address, std::span<const std::uint8_t> data,
                   std::uint8_t count);

  platform::HidController& hid_;
  platform::Pump& pump_;
  platform::HidDevice* bootInterface_ = nullptr;
  bool waitingForBootLoader_ = false;
  std::array<std::uint8_t, kAnswerSize> bootAnswer_{};
  bool bootAnswered_ = false;
  std::unique_ptr<FirmwareImage> readBackImage_;  // made by the first read-back
};

}  // namespace device::firmware
