#include "sim/mouse_bootloader/mouse_flash.h"

#include <algorithm>

#include "common/bytes.h"

namespace sim {

MouseFlash::MouseFlash() { flash_.fill(0xFF); }

std::uint16_t MouseFlash::Version() const {
  return bytes::GetU16(flash_.data() + (kVersionAddress - kStart));
}

MouseFlash::Outcome MouseFlash::Handle(const std::uint8_t* report, std::size_t size,
                                       Answer& answer) {
  if (size != Protocol::kReportLength || report[0] != 0) return Outcome::Failed;
  const std::uint8_t command = report[1];
  const std::uint16_t address = bytes::GetU16(report + 2);
  const std::uint8_t count = report[4];
  const std::uint8_t* data = report + 5;

  // Every answer starts with the request's command, address and count.
  answer.fill(0);
  answer[0] = command;
  bytes::PutU16(&answer[1], address);
  answer[3] = count;
  switch (command) {
    case Protocol::kWriteRegisters:
      return WriteRegisters(address, count, data) ? Outcome::Answered : Outcome::Failed;
    case Protocol::kExecute:
      Execute();
      return Outcome::Answered;
    case Protocol::kReadMemory:
      ReadMemory(address, answer);
      return Outcome::Answered;
    case Protocol::kRestart:
      if (fault_ == BootLoaderFault::NoRestart) return Outcome::Answered;
      unlocked_ = false;
      return Outcome::Restart;
    default:
      return Outcome::Answered;  // unknown commands are answered and do nothing
  }
}

bool MouseFlash::WriteRegisters(std::uint16_t reg, std::uint8_t count, const std::uint8_t* data) {
  if (count > Protocol::kMaxData) return false;
  switch (reg) {
    case Protocol::kFlashLockRegister:
      if (count == 2) unlocked_ = bytes::GetU16(data) == Protocol::kFlashUnlockValue;
      return true;
    case Protocol::kFlashCommandRegister:
      if (count == 2) command_ = bytes::GetU16(data);
      return true;
    case Protocol::kFlashAddressRegister:
      // The register holds the image address with 0x40 added to its high byte, which is the
      // offset into the flash.
      if (count == 2) flashAddress_ = bytes::GetU16(data);
      return true;
    case Protocol::kProgramDataRegister: {
      if (count != Protocol::kChunkSize) return true;
      const std::uint32_t imageAddress = kStart + flashAddress_;
      if (fault_ == BootLoaderFault::WriteError && imageAddress == faultAddress_) return false;
      // A locked flash, another command or an address outside the flash leaves it as it is.
      if (!unlocked_ || command_ != Protocol::kProgramCommand ||
          flashAddress_ + Protocol::kChunkSize > kSize)
        return true;
      // Programming clears bits only; the block must have been erased.
      for (std::size_t i = 0; i < Protocol::kChunkSize; ++i) flash_[flashAddress_ + i] &= data[i];
      ++programs_;
      return true;
    }
    default:
      return true;
  }
}

void MouseFlash::Execute() {
  if (!unlocked_ || command_ != Protocol::kEraseBlockCommand ||
      flashAddress_ % Protocol::kEraseBlockSize != 0 || flashAddress_ >= kSize)
    return;
  std::fill_n(flash_.begin() + flashAddress_, Protocol::kEraseBlockSize, 0xFF);
  ++erases_;
}

void MouseFlash::ReadMemory(std::uint16_t address, Answer& answer) {
  ++reads_;
  // Memory outside the flash reads as erased.
  for (std::size_t i = 0; i < Protocol::kChunkSize; ++i) {
    const std::uint32_t a = std::uint32_t(address) + i;
    answer[4 + i] = a >= kStart && a < kStart + kSize ? flash_[a - kStart] : 0xFF;
  }
  if (fault_ == BootLoaderFault::WrongReadBack && address == faultAddress_) answer[4] ^= 0x01;
}

}  // namespace sim
