#pragma once
// The headset's light controller as the audio driver reaches it: registers written and read by
// sub-command. The driver fronts one of these; the emulated one below stands in for the hardware.
#include <cstdint>
#include <span>

namespace light {

// Registers (light sub-commands).
inline constexpr std::uint8_t kVersion = 0x00;     // read 2: firmware version
inline constexpr std::uint8_t kLightBlock = 0x02;  // write 1, 5 or 7; read 7
inline constexpr std::uint8_t kEffect = 0x03;      // write 1: effect and colour mode
inline constexpr std::uint8_t kColour = 0x04;      // write 3: red, green, blue
inline constexpr std::uint8_t kTick = 0x20;        // write 2: low 16 bits of the host tick
inline constexpr std::uint8_t kIdent = 0x80;       // read 2: identification value
inline constexpr std::uint8_t kMarker = 0x99;      // write 1: controller state marker
inline constexpr std::uint8_t kProgramMode = 0xFC; // write 1 / read 1: programming mode register
inline constexpr std::uint8_t kProgramData = 0xF2; // write 8 / read 8: flash data window

inline constexpr std::size_t kLightBlockSize = 7;
// Light block checksum: this start value plus the first five bytes.
inline constexpr std::uint16_t kLightBlockChecksumStart = 0x8032;

class LightController {
 public:
  virtual ~LightController() = default;
  // False when the controller rejects the access (unknown register, wrong length, a fault).
  virtual bool Write(std::uint8_t reg, std::span<const std::uint8_t> data) = 0;
  virtual bool Read(std::uint8_t reg, std::span<std::uint8_t> out) = 0;
};

}  // namespace light
