#pragma once
// Boot-loader kind 3 (the headset's light controller): the controller is put into programming
// mode through its mode register, erased, written in 8-byte chunks through its data window,
// verified and restarted, all through register accesses of the device class's port.
#include <cstdint>

#include "device/firmware/firmware_progress.h"
#include "device/firmware/intel_hex.h"
#include "device/firmware/register_port.h"
#include "platform/pump.h"

namespace device::firmware {

class RegisterBootLoader {
 public:
  // ---- Fixed by the controller's firmware ----
  static constexpr std::uint8_t kModeRegister = 0xFC;
  static constexpr std::uint8_t kDataWindow = 0xF2;
  static constexpr std::uint8_t kIdentificationRegister = 0x80;
  static constexpr std::uint8_t kEraseMode = 0x95;
  static constexpr std::uint8_t kProgramMode = 0x59;
  static constexpr std::uint8_t kReadMode = 0x4D;
  // Entering programming mode: the first byte, read back unchanged after a pause, then the second.
  static constexpr std::uint8_t kEntryFirst = 0xA5;
  static constexpr std::uint8_t kEntrySecond = 0x5A;
  // Leaving it: these two in turn.
  static constexpr std::uint8_t kRestartFirst = 0x3C;
  static constexpr std::uint8_t kRestartSecond = 0xC3;
  // The controller's firmware lies in this part of the image.
  static constexpr std::uint32_t kFlashStart = 0xC000;
  static constexpr std::uint32_t kFlashEnd = 0xE000;
  static constexpr std::uint32_t kChunkSize = 8;

  // ---- Timing of the procedure ----
  static constexpr int kAttempts = 3;
  static constexpr platform::Tick kAttemptGapMs = 100;
  static constexpr platform::Tick kEntryReadBackDelayMs = 500;
  static constexpr int kEraseSteps = 10;
  static constexpr platform::Tick kEraseStepMs = 200;
  static constexpr int kEraseProgressStep = 819;
  static constexpr platform::Tick kRestartDelayMs = 300;
  // Writing shows the chunk address less this, every 512 bytes (0x2000 at the start).
  static constexpr std::uint32_t kWriteProgressBase = 0xA000;
  static constexpr std::uint32_t kProgressInterval = 512;
  static constexpr int kWriteProgressMaximum = 0x4000;

  explicit RegisterBootLoader(platform::Pump& pump) : pump_(pump) {}

  // The image holds nothing outside the controller's part (every such byte is 0xFF).
  static bool ImageFits(const FirmwareImage& image);

  // The whole procedure; shows status texts and progress and returns the last status entry
  // shown (286, 288, 290, 292 or 293).
  int Run(RegisterPort& port, const FirmwareImage& image, FirmwareProgress& progress);

 private:
  bool WriteMode(RegisterPort& port, std::uint8_t value);
  bool EnterProgramming(RegisterPort& port);
  bool Erase(RegisterPort& port, FirmwareProgress& progress);
  bool Write(RegisterPort& port, const FirmwareImage& image, FirmwareProgress& progress);
  bool Verify(RegisterPort& port, const FirmwareImage& image, FirmwareProgress& progress);
  // True when the controller identified itself after a restart.
  bool Restart(RegisterPort& port);

  platform::Pump& pump_;
};

}  // namespace device::firmware
