#pragma once
// The emulated gaming mouse's memory: a 64 KiB address space of which the firmware uses the
// 59-byte settings area at 0xBE00 and the 4096-byte button area at 0xC000 (eight 512-byte blocks,
// each ending with its 16-bit checksum). The firmware keeps its own factory image, laid down here
// byte by byte, independent of the host program's defaults.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace sim {

class MouseMemory {
 public:
  static constexpr std::uint16_t kSettingsAddress = 0xBE00;
  static constexpr std::size_t kSettingsSize = 59;
  static constexpr std::uint16_t kButtonAddress = 0xC000;
  static constexpr std::size_t kButtonSize = 4096;
  static constexpr std::size_t kBlockSize = 512;
  static constexpr std::size_t kBlockCount = kButtonSize / kBlockSize;
  static constexpr std::uint16_t kChecksumStart = 0x8032;

  // Offsets in the settings area that the firmware itself acts on.
  static constexpr std::size_t kReportRate = 0;
  static constexpr std::size_t kDpiLevel = 1;
  static constexpr std::size_t kLighting = 2;
  static constexpr std::size_t kDpiLevels = 5;  // six levels of 5 bytes: enabled, step, R, G, B
  static constexpr std::size_t kSettingsChecksum = 57;

  // The factory image: every byte outside the two areas erased (0xFF).
  MouseMemory() { Reset(); }
  // Back to the factory state: erased flash with the factory settings and buttons, sealed.
  void Reset();

  std::span<std::uint8_t> Settings() { return {bytes_.data() + kSettingsAddress, kSettingsSize}; }
  std::span<const std::uint8_t> Settings() const {
    return {bytes_.data() + kSettingsAddress, kSettingsSize};
  }
  std::span<std::uint8_t> Buttons() { return {bytes_.data() + kButtonAddress, kButtonSize}; }
  std::span<const std::uint8_t> Buttons() const {
    return {bytes_.data() + kButtonAddress, kButtonSize};
  }
  std::uint8_t* At(std::uint16_t address) { return bytes_.data() + address; }
  const std::uint8_t* At(std::uint16_t address) const { return bytes_.data() + address; }

  // Stores fresh checksums in the settings area and in every button block.
  void SealSettings();
  void SealButtonBlock(std::size_t k);
  bool SettingsValid() const;
  bool ButtonBlockValid(std::size_t k) const;

  // Flash-style erase of one button block before it is rewritten.
  void EraseButtonBlock(std::size_t k);

 private:
  std::array<std::uint8_t, 0x10000> bytes_;
};

}  // namespace sim
