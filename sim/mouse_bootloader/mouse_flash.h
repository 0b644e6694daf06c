#pragma once
// The mouse's boot loader as its chip runs it: the code flash (image addresses 0xC000..0xF7FF)
// behind the flash registers (lock, command, address, data), memory reads, erase by block and
// programming by 32-byte chunk. It answers each 37-byte request with 36 bytes. Faults can be
// injected at a chosen flash address.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "device/firmware/hid_boot_loader.h"

namespace sim {

enum class BootLoaderFault {
  None,
  IgnoreEntry,    // the mouse does not react to the boot-loader entry requests
  WriteError,     // programming the chunk at the fault address fails on the bus
  WrongReadBack,  // reading the chunk at the fault address returns a flipped bit
  NoRestart,      // the boot loader ignores the restart command
};

class MouseFlash {
 public:
  using Protocol = device::firmware::HidBootLoader;
  static constexpr std::uint32_t kStart = Protocol::kFlashStart;
  static constexpr std::uint32_t kSize = Protocol::kFlashEnd - Protocol::kFlashStart;
  // Where the firmware keeps its version (16-bit little-endian), and so where the boot loader
  // finds what version it starts.
  static constexpr std::uint32_t kVersionAddress = 0xF7F0;

  using Answer = std::array<std::uint8_t, Protocol::kAnswerSize>;
  enum class Outcome { Answered, Failed, Restart };

  MouseFlash();

  // One output report of the boot-loader interface (37 bytes, report ID 0 first). Failed makes
  // the bus write fail; Restart asks the device to leave the boot loader.
  Outcome Handle(const std::uint8_t* report, std::size_t size, Answer& answer);

  // The image bytes at 0xC000..0xF7FF.
  std::array<std::uint8_t, kSize>& Bytes() { return flash_; }
  const std::array<std::uint8_t, kSize>& Bytes() const { return flash_; }
  std::uint16_t Version() const;
  bool Unlocked() const { return unlocked_; }

  void SetFault(BootLoaderFault fault, std::uint32_t address) {
    fault_ = fault;
    faultAddress_ = address;
  }
  BootLoaderFault Fault() const { return fault_; }
  // Counts of what the host asked for.
  int Erases() const { return erases_; }
  int Programs() const { return programs_; }
  int Reads() const { return reads_; }

 private:
  bool WriteRegisters(std::uint16_t reg, std::uint8_t count, const std::uint8_t* data);
  void Execute();
  void ReadMemory(std::uint16_t address, Answer& answer);

  std::array<std::uint8_t, kSize> flash_;
  bool unlocked_ = false;
  std::uint16_t command_ = 0;
  std::uint16_t flashAddress_ = 0;  // offset into the flash
  BootLoaderFault fault_ = BootLoaderFault::None;
  std::uint32_t faultAddress_ = 0;
  int erases_ = 0;
  int programs_ = 0;
  int reads_ = 0;
};

}  // namespace sim
