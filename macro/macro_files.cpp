/*
 * Parses and builds the two checksummed byte formats: the whole macro library image and the
 * one-macro exchange file. Each checksum is a 16-bit sum with its own start value, taken over
 * every byte before the checksum field. The parse functions check the size first and then the sum.
 * They copy into `out` only when both checks pass, so a rejected input leaves `out` unchanged. The
 * serialize functions copy the raw bytes and then write the computed sum into the last two bytes.
 * ReadMacroFile and WriteMacroFile add bounded reading and atomic writing on top of the
 * exchange-file functions.
 */
#include "macro/macro_files.h"

#include <cstring>
#include <string>

#include "common/atomic_file.h"
#include "common/bytes.h"

namespace macro {
namespace {

// The checksum field sits at byte 30002, as the header asserts. The same number is the length of
// the prefix the sum covers.
constexpr std::size_t kLibraryChecksumOffset = offsetof(MacroLibraryImage, checksumBytes);

std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::uint16_t MacroLibraryImage::Count() const { return bytes::GetU16(countBytes); }
void MacroLibraryImage::SetCount(std::uint16_t count) { bytes::PutU16(countBytes, count); }

MacroLibraryImage EmptyLibraryImage() {
  MacroLibraryImage image;
  std::memset(&image, 0, sizeof image);
  return image;
}

bool ParseLibraryFile(std::span<const std::uint8_t> data, MacroLibraryImage& out) {
  if (data.size() != sizeof(MacroLibraryImage)) return false;
  // The entry count is checked before anything is copied. A count above 100 is rejected, so
  // Count() can never index past `records`.
  if (bytes::GetU16(data.data()) > MacroLibraryImage::kSlots) return false;
  std::uint16_t sum = bytes::Sum16(MacroLibraryImage::kChecksumStart,
                                   data.first(kLibraryChecksumOffset));
  if (bytes::GetU16(data.data() + kLibraryChecksumOffset) != sum) return false;
  // `out` is written only at this point, after the size, count and checksum checks have all
  // passed.
  std::memcpy(&out, data.data(), sizeof out);
  return true;
}

std::vector<std::uint8_t> SerializeLibrary(const MacroLibraryImage& image) {
  std::span<const std::uint8_t> raw = bytes::Of(image);
  std::vector<std::uint8_t> data(raw.begin(), raw.end());
  std::uint16_t sum = bytes::Sum16(MacroLibraryImage::kChecksumStart,
                                   std::span(data).first(kLibraryChecksumOffset));
  bytes::PutU16(data.data() + kLibraryChecksumOffset, sum);
  return data;
}

bool ParseMacroFile(std::span<const std::uint8_t> data, FunctionRecord& out) {
  if (data.size() != kMacroFileBytes) return false;
  std::span<const std::uint8_t> record = data.first(sizeof(FunctionRecord));
  if (bytes::GetU16(data.data() + sizeof(FunctionRecord)) !=
      bytes::Sum16(kMacroFileChecksumStart, record)) {
    return false;
  }
  std::memcpy(&out, record.data(), sizeof out);
  return true;
}

std::vector<std::uint8_t> SerializeMacroFile(const FunctionRecord& record) {
  std::span<const std::uint8_t> raw = record.Bytes();
  std::vector<std::uint8_t> data(raw.begin(), raw.end());
  // The resize appends two zero bytes for the checksum field, making 300 + 2 = 302 bytes. PutU16
  // then overwrites those two bytes.
  data.resize(kMacroFileBytes);
  bytes::PutU16(data.data() + sizeof(FunctionRecord), bytes::Sum16(kMacroFileChecksumStart, raw));
  return data;
}

bool ReadMacroFile(const std::filesystem::path& path, FunctionRecord& out) {
  std::string content;
  // One byte more than a valid file is enough to tell a long file; larger ones are not read.
  if (!ReadWholeFile(path, content, kMacroFileBytes + 1)) return false;
  return ParseMacroFile(AsBytes(content), out);
}

bool WriteMacroFile(const std::filesystem::path& path, const FunctionRecord& record) {
  return WriteFileAtomic(path, SerializeMacroFile(record));
}

}  // namespace macro
