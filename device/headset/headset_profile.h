#pragma once
// The headset profile record, 1110 bytes little-endian, as it lies in "config/DefaultN.HSET":
// name, bound program, the light block exactly as the light controller stores it, the audio
// settings and a trailing profile checksum.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace headset {

inline constexpr int kProfileCount = 5;
inline constexpr std::size_t kProfileSize = 1110;
inline constexpr std::size_t kNameChars = 21;           // 20 characters plus zero
inline constexpr std::size_t kBoundProgramChars = 521;  // 520 characters plus zero
inline constexpr std::size_t kLightBlockSize = 7;
inline constexpr std::uint16_t kProfileChecksumStart = 0x4A7F;

// Virtual 7.1 channels in the order of the record's level bytes.
enum Channel : int { kLb, kLs, kL, kC, kSub, kR, kRs, kRb, kChannelCount };

#pragma pack(push, 1)
struct HeadsetProfile {
  std::uint8_t nameBytes[kNameChars * 2];
  std::uint8_t boundProgramBytes[kBoundProgramChars * 2];
  // Bits 0-3 light speed, 4-7 brightness; effect (bits 0-6) and colour mode (bit 7); red, green,
  // blue; BlockChecksum of the first five bytes.
  std::uint8_t light[kLightBlockSize];
  std::uint8_t masterVolume;
  std::uint8_t leftVolume;
  std::uint8_t rightVolume;
  std::uint8_t mute;       // bit 0
  std::uint8_t micVolume;
  std::uint8_t micMute;    // bit 0
  std::uint8_t surround;   // bit 0
  std::uint8_t preset;     // 0 equaliser off, 1-5 a preset
  std::uint8_t virtual71;  // 0 off
  std::uint8_t channelLevels[kChannelCount];
  std::uint16_t checksum;

  std::u16string Name() const;
  std::u16string BoundProgram() const;
  void SetName(std::u16string_view name);
};
#pragma pack(pop)
static_assert(sizeof(HeadsetProfile) == kProfileSize);
static_assert(offsetof(HeadsetProfile, boundProgramBytes) == 42);
static_assert(offsetof(HeadsetProfile, light) == 1084);
static_assert(offsetof(HeadsetProfile, masterVolume) == 1091);
static_assert(offsetof(HeadsetProfile, micMute) == 1096);
static_assert(offsetof(HeadsetProfile, preset) == 1098);
static_assert(offsetof(HeadsetProfile, channelLevels) == 1100);
static_assert(offsetof(HeadsetProfile, checksum) == 1108);

// 0x4A7F plus bytes 0-1107.
std::uint16_t ProfileChecksum(const HeadsetProfile& profile);
// The light block's checksum over its first five bytes.
std::uint16_t LightBlockChecksum(std::span<const std::uint8_t> block);
// True when bytes 5-6 of a 7-byte light block hold the checksum of bytes 0-4.
bool LightBlockValid(std::span<const std::uint8_t> block);
// Stores the light checksum and then the profile checksum.
void RefreshChecksums(HeadsetProfile& profile);
// Factory profile n: "PROFILE<n+1>", volumes 25, mutes off, equaliser and virtual 7.1 off with
// every level 8, speed 2 / brightness 3, breathing, red; both checksums.
void ResetProfileToDefaults(HeadsetProfile& profile, int n);

}  // namespace headset
