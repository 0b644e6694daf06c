/*
 * Moves profile names and bound programs between the fixed-size ProfileManagerRecord and the
 * device's profile records. Range-checked accessors read and write the UTF-16 slots. Typed program
 * paths become canonical when they name an existing file.
 */
#include "profile/profile_manager_record.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/utf16.h"
#include "device/class_device.h"

namespace profile {

namespace {
// Guards every accessor, so indexes outside 0-4 read empty and write nothing.
bool InRange(int i) { return i >= 0 && i < kManagedProfiles; }
}  // namespace

std::u16string ProfileManagerRecord::Name(int i) const {
  // The field length counts the terminating zero, so a name slot holds 21 UTF-16 units.
  return InRange(i) ? utf16::ReadField(names[i], kNameChars + 1) : std::u16string();
}

std::u16string ProfileManagerRecord::Path(int i) const {
  return InRange(i) ? utf16::ReadField(paths[i], kPathChars + 1) : std::u16string();
}

void ProfileManagerRecord::SetName(int i, std::u16string_view name) {
  if (InRange(i)) utf16::WriteField(names[i], kNameChars + 1, name);
}

void ProfileManagerRecord::SetPath(int i, std::u16string_view path) {
  if (InRange(i)) utf16::WriteField(paths[i], kPathChars + 1, path);
}

// A stored 7 reads as 4, and -1 reads as 0.
int ProfileManagerRecord::Selected() const { return std::clamp<int>(selected, 0, kManagedProfiles - 1); }

ProfileManagerRecord RecordFromDevice(device::TClassDevice& device) {
  ProfileManagerRecord record{};
  record.selected = std::clamp(device.currentProfile, 0, kManagedProfiles - 1);
  for (int i = 0; i < kManagedProfiles; ++i) {
    const device::ProfileRecordRef ref = device.ProfileRecord(i);
    // A device record shorter than the name slot leaves the name zero-filled instead of reading
    // past the record's end.
    if (ref.record.size() >= sizeof record.names[i])
      std::memcpy(record.names[i], ref.record.data(), sizeof record.names[i]);
    if (ref.boundProgram) std::memcpy(record.paths[i], ref.boundProgram, sizeof record.paths[i]);
    // The slots keep their terminating zero whatever the device held.
    record.SetName(i, record.Name(i));
    record.SetPath(i, record.Path(i));
  }
  return record;
}

void ApplyRecordToDevice(const ProfileManagerRecord& record, device::TClassDevice& device) {
  for (int i = 0; i < kManagedProfiles; ++i) {
    const device::ProfileRecordRef ref = device.ProfileRecord(i);
    if (ref.record.size() >= sizeof record.names[i])
      std::memcpy(ref.record.data(), record.names[i], sizeof record.names[i]);
    if (ref.boundProgram) {
      std::memcpy(ref.boundProgram, record.paths[i], sizeof record.paths[i]);
      // The device's own copy is renewed only for profiles that have a bound-program buffer.
      device.boundApplication[std::size_t(i)] = record.Path(i);
    }
  }
  device.SelectProfile(record.Selected());
}

std::u16string BoundProgramPath(std::u16string_view typed) {
  // Empty input stays empty and is not resolved against the current directory.
  if (typed.empty()) return {};
  std::error_code error;
  const std::filesystem::path canonical =
      std::filesystem::canonical(std::filesystem::path(utf16::ToUtf8(typed)), error);
  // Paths that fail to resolve, or that resolve to something other than a regular file such as a
  // directory, are kept as typed.
  if (error || !std::filesystem::is_regular_file(canonical, error)) return std::u16string(typed);
  std::u16string text = utf16::FromUtf8(canonical.native());
  // A canonical path past the field's limit would be cut into another path: keep the typed one.
  return text.size() <= kPathChars ? text : std::u16string(typed);
}

}  // namespace profile
