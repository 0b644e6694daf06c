#pragma once
// The macro library file "config/macro.kiv" and the one-macro exchange file ".macro".
//
// macro.kiv, 30004 bytes: entry count (u16, at most 100), 100 FunctionRecord slots, and a u16
// checksum starting at 0xDBDB over bytes 0..30001.
// .macro, 302 bytes: one FunctionRecord and a u16 checksum starting at 0x9999 over its 300 bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "macro/function_record.h"

namespace macro {

struct MacroLibraryImage {
  static constexpr std::size_t kSlots = 100;
  static constexpr std::uint16_t kChecksumStart = 0xDBDB;

  std::uint8_t countBytes[2];
  FunctionRecord records[kSlots];
  std::uint8_t checksumBytes[2];

  std::uint16_t Count() const;
  void SetCount(std::uint16_t count);
};

static_assert(sizeof(MacroLibraryImage) == 30004);
static_assert(offsetof(MacroLibraryImage, records) == 2);
static_assert(offsetof(MacroLibraryImage, checksumBytes) == 30002);
static_assert(std::is_trivially_copyable_v<MacroLibraryImage>);

constexpr std::size_t kMacroFileBytes = sizeof(FunctionRecord) + 2;
constexpr std::uint16_t kMacroFileChecksumStart = 0x9999;

// An all-zero library image: no entries.
MacroLibraryImage EmptyLibraryImage();

// True when `data` is a valid library: exactly 30004 bytes, at most 100 entries, checksum right.
bool ParseLibraryFile(std::span<const std::uint8_t> data, MacroLibraryImage& out);
// The file bytes, with the checksum computed.
std::vector<std::uint8_t> SerializeLibrary(const MacroLibraryImage& image);

// True when `data` is a valid .macro file: exactly 302 bytes, checksum right.
bool ParseMacroFile(std::span<const std::uint8_t> data, FunctionRecord& out);
std::vector<std::uint8_t> SerializeMacroFile(const FunctionRecord& record);

// Reads a .macro file; false when it cannot be read or is not valid.
bool ReadMacroFile(const std::filesystem::path& path, FunctionRecord& out);
// Writes a .macro file atomically; false when it cannot be written.
bool WriteMacroFile(const std::filesystem::path& path, const FunctionRecord& record);

}  // namespace macro
