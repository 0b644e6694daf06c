/*
 * Reads and writes the record's UTF-16 name fields, computes its two checksums and builds the
 * factory profile. The profile sum covers bytes 0-1107, which include the light block at
 * 1084-1090, so RefreshChecksums stamps the light checksum first.
 */
#include "device/headset/headset_profile.h"

#include <cstring>

#include "common/bytes.h"
#include "common/utf16.h"
#include "device/mouse/mouse_profile.h"

namespace headset {

std::u16string HeadsetProfile::Name() const { return utf16::ReadField(nameBytes, kNameChars); }
std::u16string HeadsetProfile::BoundProgram() const {
  return utf16::ReadField(boundProgramBytes, kBoundProgramChars);
}
void HeadsetProfile::SetName(std::u16string_view name) {
  utf16::WriteField(nameBytes, kNameChars, name);
}

std::uint16_t ProfileChecksum(const HeadsetProfile& profile) {
  // The sum stops just before the checksum field, so storing the result does not change it.
  return bytes::Sum16(kProfileChecksumStart, bytes::Of(profile).first(offsetof(HeadsetProfile, checksum)));
}

// The light controller's blocks use the same block checksum as the mouse's memory blocks.
std::uint16_t LightBlockChecksum(std::span<const std::uint8_t> block) {
  return mouse::BlockChecksum(block.first(5));
}

bool LightBlockValid(std::span<const std::uint8_t> block) {
  // The size test runs first, so bytes 5 and 6 are read only from a full seven-byte block.
  return block.size() >= kLightBlockSize && LightBlockChecksum(block) == bytes::GetU16(&block[5]);
}

void RefreshChecksums(HeadsetProfile& profile) {
  bytes::PutU16(&profile.light[5], LightBlockChecksum(profile.light));
  profile.checksum = ProfileChecksum(profile);
}

void ResetProfileToDefaults(HeadsetProfile& profile, int n) {
  // Zeroing first also clears the mutes, surround, preset, virtual 7.1 and the unused name bytes,
  // so both checksums see fixed bytes.
  std::memset(&profile, 0, sizeof profile);
  profile.masterVolume = profile.leftVolume = profile.rightVolume = 25;
  profile.micVolume = 25;
  std::memset(profile.channelLevels, 8, sizeof profile.channelLevels);
  // 0x32 puts speed 2 in the low nibble and brightness 3 in the high one; 0x01 is effect 1 with
  // bit 7 clear; then red 255, green 0, blue 0.
  const std::uint8_t light[5] = {0x32, 0x01, 255, 0, 0};
  std::memcpy(profile.light, light, sizeof light);
  // For n = 0 this gives "PROFILE1".
  profile.SetName(u"PROFILE" + utf16::FromUtf8(std::to_string(n + 1)));
  RefreshChecksums(profile);
}

}  // namespace headset
