/*
 * Computes the two checksums of the profile record and converts its fixed-size UTF-16 name and
 * path fields to and from strings.
 */
#include "device/mouse/mouse_profile.h"

#include "common/bytes.h"
#include "common/utf16.h"

namespace mouse {

std::uint16_t BlockChecksum(std::span<const std::uint8_t> data) {
  return bytes::Sum16(kBlockChecksumStart, data);
}

// The sum stops before the checksum field, so the stored value is never part of its own sum.
std::uint16_t ProfileChecksum(const MouseProfile& profile) {
  return bytes::Sum16(kProfileChecksumStart,
                      profile.Bytes().first(offsetof(MouseProfile, checksum)));
}

std::span<std::uint8_t> MouseProfile::Bytes() { return bytes::Of(*this); }
std::span<const std::uint8_t> MouseProfile::Bytes() const { return bytes::Of(*this); }

std::u16string MouseProfile::Name() const { return utf16::ReadField(nameBytes, kNameChars); }
void MouseProfile::SetName(std::u16string_view name) {
  utf16::WriteField(nameBytes, kNameChars, name);
}

std::u16string MouseProfile::BoundProgram() const {
  return utf16::ReadField(boundProgramBytes, kPathChars);
}
void MouseProfile::SetBoundProgram(std::u16string_view path) {
  utf16::WriteField(boundProgramBytes, kPathChars, path);
}

// `b` is not checked here; callers pass 0-15. Launch paths are indexed by button number directly,
// not through the paired slot order of Button.
std::u16string MouseProfile::LaunchPath(int b) const {
  return utf16::ReadField(launchPathBytes[b], kPathChars);
}
void MouseProfile::SetLaunchPath(int b, std::u16string_view path) {
  utf16::WriteField(launchPathBytes[b], kPathChars, path);
}

}  // namespace mouse
