#pragma once
// The headset's requests to the audio driver and the payloads that need more than one value.
#include <array>
#include <cstdint>
#include <vector>

#include "device/headset/headset_profile.h"

namespace headset {

enum AudioRequest : std::uint32_t {
  kKnowsDevice = 1,
  kLightWrite = 3,
  kLightRead = 4,
  kSetMicMute = 16,
  kSetMicVolume = 17,
  kReadMicVolume = 18,
  kSetMasterVolume = 32,
  kReadLeftRight = 33,
  kSetLeftRight = 34,
  kSetMute = 35,
  kReadMasterVolume = 36,
  kReadMute = 37,
  kEqualiserOn = 48,
  kEqualiserPreset = 49,
  kRequest64 = 64,
  kSurround = 80,
  kVirtual71 = 96,
  kVirtual71Channels = 97,
};

// Light command addressing: the controller's device address and the two parameters.
inline constexpr std::uint8_t kLightAddress = 0x32;
inline constexpr std::uint32_t kLightParam1 = 20;
inline constexpr std::uint32_t kLightParam2 = 0;

// Light sub-commands.
enum LightSubCommand : std::uint8_t {
  kLightVersion = 0x00,
  kLightBlock = 0x02,
  kLightEffect = 0x03,
  kLightColour = 0x04,
  kLightTick = 0x20,
  kLightIdent = 0x80,
  kLightMarker = 0x99,
};
inline constexpr std::uint8_t kMarkerProfileWritten = 0xCD;
inline constexpr std::uint8_t kMarkerProgramClosed = 0x32;

// A 32-bit little-endian value, the payload of most requests.
std::array<std::uint8_t, 4> Value32(std::uint32_t value);

// Request 97: a 32-bit field left 0, eight gains (level x 0.1) and eight angles in radians, in the
// channel order L, R, C, Sub, Ls, Rs, Lb, Rb.
std::vector<std::uint8_t> VirtualSurroundPayload(const std::uint8_t (&levels)[kChannelCount]);

}  // namespace headset
