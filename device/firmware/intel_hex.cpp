#include "device/firmware/intel_hex.h"

#include <algorithm>

#include "common/atomic_file.h"
#include "common/bytes.h"

namespace device::firmware {

namespace {

constexpr std::uint8_t kDataRecord = 0;
// Count, two address bytes, record type and checksum.
constexpr std::size_t kRecordOverhead = 5;
// A firmware file is a few hundred kilobytes; anything far larger is no firmware file.
constexpr std::size_t kMaxFileBytes = 16u << 20;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of one record line, or false when the line is no well-formed record.
bool DecodeLine(std::string_view line, std::vector<std::uint8_t>& bytes) {
  if (line.size() > kMaxLineLength || line.empty() || line[0] != ':') return false;
  const std::string_view digits = line.substr(1);
  if (digits.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = HexDigit(digits[i]);
    const int low = HexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(std::uint8_t(high << 4 | low));
  }
  if (bytes.size() < kRecordOverhead) return false;
  // The checksum byte makes the sum of every byte of the record zero.
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = std::uint8_t(sum + b);
  return sum == 0;
}

}  // namespace

std::uint16_t ImageChecksum(const FirmwareImage& image) { return bytes::Sum16(0, image); }

bool HasFirmwareExtension(std::string_view name) {
  return name.ends_with("hex") || name.ends_with("HEX");
}

bool ImageWithin(const FirmwareImage& image, std::uint32_t start, std::uint32_t end) {
  auto erased = [](std::uint8_t b) { return b == 0xFF; };
  return std::all_of(image.begin(), image.begin() + start, erased) &&
         std::all_of(image.begin() + end, image.end(), erased);
}

std::vector<std::string> SplitFirmwareLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

bool ParseIntelHex(std::span<const std::string> lines, FirmwareImage& image) {
  image.fill(0xFF);
  std::vector<std::uint8_t> record;
  record.reserve(kMaxLineLength / 2);
  for (const std::string& line : lines) {
    if (!DecodeLine(line, record)) return false;
    const std::size_t count = record[0];
    if (count > record.size() - kRecordOverhead) return false;
    // Other record types (end of file, extended addresses, start addresses) are ignored: the
    // image has 16-bit addresses only.
    if (record[3] != kDataRecord) continue;
    const std::size_t address = std::size_t(record[1]) << 8 | record[2];
    if (address + count > kImageSize) return false;
    std::copy_n(record.begin() + 4, count, image.begin() + std::ptrdiff_t(address));
  }
  return true;
}

bool LoadFirmwareImage(const std::filesystem::path& file, const std::vector<std::string>* lines,
                       FirmwareImage& image, std::uint16_t& checksum) {
  if (!HasFirmwareExtension(file.filename().string())) return false;
  if (lines) {
    if (!ParseIntelHex(*lines, image)) return false;
  } else {
    std::string text;
    if (!ReadWholeFile(file, text, kMaxFileBytes)) return false;
    if (!ParseIntelHex(SplitFirmwareLines(text), image)) return false;
  }
  checksum = ImageChecksum(image);
  return true;
}

}  // namespace device::firmware
