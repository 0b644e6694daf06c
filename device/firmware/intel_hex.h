#pragma once
// Firmware files: Intel HEX text read into a 64 KiB image. Only data records are used and only
// their 16-bit addresses count; every byte that no data record writes stays 0xFF (erased flash).
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device::firmware {

inline constexpr std::size_t kImageSize = 0x10000;
// The reader keeps a line in a 256-byte buffer: longer lines are refused.
inline constexpr std::size_t kMaxLineLength = 255;
using FirmwareImage = std::array<std::uint8_t, kImageSize>;

// Sum of all image bytes, modulo 65536.
std::uint16_t ImageChecksum(const FirmwareImage& image);

// Every byte outside [start, end) is erased (0xFF): the file holds data for that flash part only.
bool ImageWithin(const FirmwareImage& image, std::uint32_t start, std::uint32_t end);

// The name ends in exactly "hex" or "HEX".
bool HasFirmwareExtension(std::string_view name);

// Splits file text into lines: "\r" is dropped, "\n" ends a line (an empty line in the middle
// stays), a last line without "\n" is kept when not empty.
std::vector<std::string> SplitFirmwareLines(std::string_view text);

// Fills `image` with 0xFF and lays the data records of `lines` into it. False for a line that
// does not start with ":", is longer than 255 characters, has a character that is no hex digit,
// an odd number of digits, fewer than five bytes, a count beyond its bytes, a wrong checksum, or
// data reaching beyond 0xFFFF. The image content is unspecified after a failure.
bool ParseIntelHex(std::span<const std::string> lines, FirmwareImage& image);

// The whole load: the extension check, then `lines` when given (a downloaded file) or else the
// file's own lines, then the records. Fills `image` and `checksum` on success.
bool LoadFirmwareImage(const std::filesystem::path& file, const std::vector<std::string>* lines,
                       FirmwareImage& image, std::uint16_t& checksum);

}  // namespace device::firmware
