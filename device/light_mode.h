#pragma once
// The lighting bytes the mouse's settings block and the headset's light block share: the light
// mode (effect in bits 0-6, random colours in bit 7) and the headset's levels byte (speed in the
// low nibble, brightness in the high one). Value types, so that pages change one part of a byte
// without spelling its masks.
#include <cstdint>

namespace device {

class LightMode {
 public:
  static constexpr std::uint8_t kEffectMask = 0x7F;
  static constexpr std::uint8_t kRandomColours = 0x80;

  constexpr LightMode() = default;
  constexpr explicit LightMode(std::uint8_t byte) : byte_(byte) {}
  constexpr LightMode(int effect, bool random)
      : byte_(std::uint8_t((effect & kEffectMask) | (random ? kRandomColours : 0))) {}

  constexpr std::uint8_t Byte() const { return byte_; }
  constexpr int Effect() const { return byte_ & kEffectMask; }
  constexpr bool Random() const { return byte_ & kRandomColours; }
  // The other part of the byte is kept.
  constexpr LightMode WithEffect(int effect) const { return LightMode(effect, Random()); }
  constexpr LightMode WithRandom(bool random) const { return LightMode(Effect(), random); }

  constexpr bool operator==(const LightMode&) const = default;

 private:
  std::uint8_t byte_ = 0;
};

class LightLevels {
 public:
  constexpr LightLevels() = default;
  constexpr explicit LightLevels(std::uint8_t byte) : byte_(byte) {}

  constexpr std::uint8_t Byte() const { return byte_; }
  constexpr int Speed() const { return byte_ & 0x0F; }
  constexpr int Brightness() const { return byte_ >> 4; }
  // Each keeps the other nibble; values are cut to their four bits.
  constexpr LightLevels WithSpeed(int speed) const {
    return LightLevels(std::uint8_t((byte_ & 0xF0) | (speed & 0x0F)));
  }
  constexpr LightLevels WithBrightness(int brightness) const {
    return LightLevels(std::uint8_t((byte_ & 0x0F) | (brightness & 0x0F) << 4));
  }

 private:
  std::uint8_t byte_ = 0;
};

}  // namespace device
