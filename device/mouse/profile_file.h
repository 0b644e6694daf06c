#pragma once
// A mouse profile file: exactly one MouseProfile record, 43 505 bytes, ending with its profile
// checksum. No header, no version. Profile files and exported profiles share the format.
#include <cstdint>
#include <filesystem>
#include <span>

#include "device/mouse/mouse_profile.h"

namespace mouse {

// Takes `data` into `out` when it is exactly one record with a correct profile checksum;
// otherwise leaves `out` untouched and returns false.
bool DecodeProfileFile(std::span<const std::uint8_t> data, MouseProfile& out);

// Reads and decodes a file; false (and `out` untouched) when it is missing, of another length
// or damaged.
bool ReadProfileFile(const std::filesystem::path& path, MouseProfile& out);

// Stores a fresh profile checksum in `profile` and saves the record atomically, creating the
// folder when missing; a file that already holds exactly the record is not rewritten. False when
// the file cannot be written; the old file is then intact.
bool WriteProfileFile(const std::filesystem::path& path, MouseProfile& profile);

}  // namespace mouse
