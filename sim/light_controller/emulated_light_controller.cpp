/*
 * Emulates the light controller's registers: Write and Read dispatch on the register number,
 * keeping the seven-byte light block with its checksum, the tick and marker records, and a flash
 * array reached through a programming mode. Writing the entry byte pair to the mode register
 * enters programming mode, where only the mode and data registers can be written. Erase, program
 * or read then sets the operation, and the data register walks the flash in eight-byte chunks. The
 * restart byte pair leaves programming mode, and the fault hook and programming fault let tests
 * make single steps fail.
 */
#include "sim/light_controller/emulated_light_controller.h"

#include <algorithm>

#include "common/bytes.h"

namespace light {

EmulatedLightController::EmulatedLightController(EmulatedLightSettings settings)
    : settings_(settings) {
  // Factory lighting: speed 2, brightness 3, breathing, red.
  block_ = {0x32, 0x01, 255, 0, 0, 0, 0};
  // The checksum has to match the factory bytes so that a host reading the block finds it valid.
  // The flash starts erased, all 0xFF.
  StoreChecksum();
  flash_.fill(0xFF);
}

void EmulatedLightController::StoreChecksum() {
  // Stores the start value plus the sum of bytes 0 to 4 into bytes 5 and 6.
  bytes::PutU16(&block_[5], bytes::Sum16(kLightBlockChecksumStart, {block_.data(), 5}));
}

bool EmulatedLightController::Write(std::uint8_t reg, std::span<const std::uint8_t> data) {
  if (fault && fault(reg, true)) return false;
  // While programming, writes to the light, tick and marker registers are refused.
  if (programming_ && reg != kProgramMode && reg != kProgramData) return false;
  switch (reg) {
    case kLightBlock:
      // One byte replaces byte 0 only and five bytes replace bytes 0 to 4; both recompute the
      // checksum.
      if (data.size() == 1) {
        block_[0] = data[0];
        StoreChecksum();
      } else if (data.size() == 5) {
        std::copy_n(data.begin(), 5, block_.begin());
        StoreChecksum();
      } else if (data.size() == kLightBlockSize) {
        // Stored as sent, checksum included: the host is trusted with its own block.
        std::copy_n(data.begin(), kLightBlockSize, block_.begin());
      } else {
        return false;
      }
      return true;
    case kEffect:
      if (data.size() != 1) return false;
      block_[1] = data[0];
      StoreChecksum();
      return true;
    case kColour:
      if (data.size() != 3) return false;
      std::copy_n(data.begin(), 3, block_.begin() + 2);
      StoreChecksum();
      return true;
    case kTick:
      if (data.size() != 2) return false;
      lastTick_ = bytes::GetU16(data.data());
      ++tickCount_;
      return true;
    case kMarker:
      if (data.size() != 1) return false;
      markers_.push_back(data[0]);
      return true;
    case kProgramMode:
      if (data.size() != 1) return false;
      return WriteMode(data[0]);
    case kProgramData:
      // Needs the program operation and a whole chunk inside the flash: with pointer_ at 0x1FF8
      // the chunk ends at 0x2000 and is taken, and the next one is refused.
      if (!programming_ || operation_ != kModeProgram || data.size() != kProgramChunk ||
          pointer_ + kProgramChunk > kFlashSize)
        return false;
      if (programmingFault_ == ProgrammingFault::WriteError &&
          kFlashStart + pointer_ == faultAddress_)
        return false;
      // Flash programming can only clear bits.
      for (std::size_t i = 0; i < kProgramChunk; ++i) flash_[pointer_ + i] &= data[i];
      pointer_ += kProgramChunk;
      return true;
    default:
      return false;
  }
}

bool EmulatedLightController::WriteMode(std::uint8_t value) {
  modeRegister_ = value;
  if (!programming_) {
    // Entry needs entryFirst and then entrySecond as consecutive writes; any other byte in between
    // clears the started flag.
    if (value == settings_.entryFirst) {
      entryStarted_ = true;
      return true;
    }
    if (value == settings_.entrySecond && entryStarted_) {
      programming_ = true;
      entryStarted_ = false;
      operation_ = 0;
      return true;
    }
    entryStarted_ = false;
    return false;
  }
  // The entry sequence is taken again in programming mode, so that an update that could not
  // restart the controller can be repeated.
  if (value == settings_.entryFirst) return true;
  if (value == settings_.entrySecond) {
    operation_ = 0;
    return true;
  }
  if (programmingFault_ == ProgrammingFault::NoRestart &&
      (value == settings_.restartFirst || value == settings_.restartSecond))
    return true;
  if (value == settings_.restartFirst) {
    restartStarted_ = true;
    return true;
  }
  if (value == settings_.restartSecond && restartStarted_) {
    programming_ = false;
    restartStarted_ = false;
    return true;
  }
  // Any byte that is not handled above breaks a started restart pair.
  restartStarted_ = false;
  switch (value) {
    // Erase leaves the pointer where it was; program and read restart it at the flash start.
    case kModeErase:
      flash_.fill(0xFF);
      operation_ = value;
      return true;
    case kModeProgram:
    case kModeRead:
      operation_ = value;
      pointer_ = 0;
      return true;
    default:
      return false;
  }
}

bool EmulatedLightController::Read(std::uint8_t reg, std::span<std::uint8_t> out) {
  if (fault && fault(reg, false)) return false;
  switch (reg) {
    case kVersion:
      if (programming_ || out.size() != 2) return false;
      bytes::PutU16(out.data(), settings_.version);
      return true;
    case kLightBlock:
      if (programming_ || out.size() != kLightBlockSize) return false;
      std::copy(block_.begin(), block_.end(), out.begin());
      return true;
    case kIdent:
      if (programming_ || out.size() != 2) return false;
      bytes::PutU16(out.data(), settings_.identification);
      return true;
    case kProgramMode:
      if (out.size() != 1) return false;
      // Reads back the last byte written to the mode register, or 0 under NoAnswer, whether or not
      // the controller is programming.
      out[0] = programmingFault_ == ProgrammingFault::NoAnswer ? 0 : modeRegister_;
      return true;
    case kProgramData:
      if (!programming_ || operation_ != kModeRead || out.size() != kProgramChunk ||
          pointer_ + kProgramChunk > kFlashSize)
        return false;
      std::copy_n(flash_.begin() + pointer_, kProgramChunk, out.begin());
      if (programmingFault_ == ProgrammingFault::WrongReadBack &&
          kFlashStart + pointer_ == faultAddress_)
        out[0] ^= 0x01;
      pointer_ += kProgramChunk;
      return true;
    default:
      return false;
  }
}

}  // namespace light
