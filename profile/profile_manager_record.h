#pragma once
// The 5424-byte record that the profile manager exchanges with its caller: the selected profile
// and, for each of the five profiles, its name and the program bound to it, as the device keeps
// them in its profile records. Texts are UTF-16LE in zero-filled slots that always end in a zero.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/bytes.h"

namespace device {
class TClassDevice;
}

namespace profile {

inline constexpr int kManagedProfiles = 5;
inline constexpr std::size_t kNameChars = 20;   // plus the terminating zero
inline constexpr std::size_t kPathChars = 520;  // plus the terminating zero

struct ProfileManagerRecord {
  bytes::Le<std::int32_t> selected;  // 0-4
  std::uint8_t names[kManagedProfiles][(kNameChars + 1) * 2];
  std::uint8_t paths[kManagedProfiles][(kPathChars + 1) * 2];

  // Index i outside 0-4 reads empty and writes nothing.
  std::u16string Name(int i) const;
  std::u16string Path(int i) const;
  // Zero the slot and store the text, cut to its limit.
  void SetName(int i, std::u16string_view name);
  void SetPath(int i, std::u16string_view path);
  int Selected() const;  // clamped to 0-4
};

static_assert(sizeof(ProfileManagerRecord) == 5424);
static_assert(offsetof(ProfileManagerRecord, names) == 4);
static_assert(offsetof(ProfileManagerRecord, paths) == 214);
static_assert(std::is_trivially_copyable_v<ProfileManagerRecord>);

// The device's current profile index and each profile's 42-byte name and 1042-byte bound program.
ProfileManagerRecord RecordFromDevice(device::TClassDevice& device);
// Writes the names and bound programs back into the device's profiles, renews the device's
// bound-program copies (so the watcher matches the new bindings at once) and makes the selected
// profile current.
void ApplyRecordToDevice(const ProfileManagerRecord& record, device::TClassDevice& device);

// The form in which a bound program is stored: the canonical path of an existing file (symbolic
// links resolved, as a running process reports its executable), otherwise the text as given.
std::u16string BoundProgramPath(std::u16string_view typed);

}  // namespace profile
