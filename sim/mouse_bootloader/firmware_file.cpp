/*
 * Turns firmware images into Intel HEX text and builds the emulated mouse's firmware image and
 * file from a version and a seed. MouseFirmwareFile draws the image with MouseFirmwareImage, names
 * it after seed, version and ImageChecksum, and hands only the flash part to IntelHexText, which
 * writes it record by record through AppendRecord.
 */
#include "sim/mouse_bootloader/firmware_file.h"

#include <algorithm>
#include <cstdio>

#include "common/bytes.h"
#include "sim/mouse_bootloader/mouse_flash.h"

namespace sim {

namespace {

void AppendRecord(std::string& text, std::uint16_t address, std::uint8_t type,
                  const std::uint8_t* data, std::size_t count) {
  char digits[3];
  auto put = [&](std::uint8_t b) {
    std::snprintf(digits, sizeof digits, "%02X", b);
    text += digits;
  };
  // The checksum byte is the two's complement of the sum of all record bytes, so the end-of-file
  // record sums to 1 and gets checksum 0xFF, giving ":00000001FF".
  std::uint8_t sum = std::uint8_t(count + (address >> 8) + (address & 0xFF) + type);
  text += ':';
  put(std::uint8_t(count));
  put(std::uint8_t(address >> 8));
  put(std::uint8_t(address));
  put(type);
  for (std::size_t i = 0; i < count; ++i) {
    put(data[i]);
    sum = std::uint8_t(sum + data[i]);
  }
  put(std::uint8_t(-sum));
  text += "\r\n";
}

}  // namespace

std::string IntelHexText(const device::firmware::FirmwareImage& image, std::uint32_t from,
                         std::uint32_t to) {
  constexpr std::uint32_t kRecordBytes = 32;
  std::string text;
  // Addresses are cut to 16 bits, and a range that is not a multiple of 32 ends in a shorter
  // record: 0xC000..0xC028 gives one record of 32 bytes, then one of 8.
  for (std::uint32_t a = from; a < to; a += kRecordBytes) {
    const std::uint32_t n = std::min(kRecordBytes, to - a);
    AppendRecord(text, std::uint16_t(a), 0x00, image.data() + a, n);
  }
  AppendRecord(text, 0, 0x01, nullptr, 0);
  return text;
}

device::firmware::FirmwareImage MouseFirmwareImage(std::uint16_t version, std::uint32_t seed) {
  device::firmware::FirmwareImage image;
  image.fill(0xFF);
  // A small linear congruential generator: the same seed gives the same image everywhere.
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::uint32_t a = MouseFlash::kStart; a < MouseFlash::kStart + MouseFlash::kSize; ++a) {
    state = state * 1664525u + 1013904223u;
    image[a] = std::uint8_t(state >> 24);
  }
  // Written after the drawn bytes so that MouseFlash::Version reads the version back from this
  // same address.
  bytes::PutU16(image.data() + MouseFlash::kVersionAddress, version);
  return image;
}

FirmwareFile MouseFirmwareFile(std::uint16_t version, std::uint32_t seed) {
  const device::firmware::FirmwareImage image = MouseFirmwareImage(version, seed);
  char name[96];
  std::snprintf(name, sizeof name, "Zentak2in1-GamingMouse-ZT50KQR-SIM%03u-X.01-%04X-%04X.hex",
                unsigned(seed % 1000), unsigned(version),
                unsigned(device::firmware::ImageChecksum(image)));
  return {name, IntelHexText(image, MouseFlash::kStart, MouseFlash::kStart + MouseFlash::kSize)};
}

}  // namespace sim
