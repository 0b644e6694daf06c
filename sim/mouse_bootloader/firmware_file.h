#pragma once
// Firmware files for the emulated devices: Intel HEX text of an image and the file name that the
// device maker gives it, as the update server and a user's download folder hold them.
#include <cstdint>
#include <string>

#include "device/firmware/intel_hex.h"

namespace sim {

struct FirmwareFile {
  std::string name;  // without folder
  std::string text;  // Intel HEX, lines ending in "\r\n"
};

// Data records of 32 bytes for image[from..to), then the end-of-file record.
std::string IntelHexText(const device::firmware::FirmwareImage& image, std::uint32_t from,
                         std::uint32_t to);

// A firmware image of the emulated mouse: code bytes drawn from `seed` over the flash part and
// `version` at the version address; every other byte 0xFF.
device::firmware::FirmwareImage MouseFirmwareImage(std::uint16_t version, std::uint32_t seed = 1);

// The mouse firmware file for `version`: "Zentak2in1-GamingMouse-ZT50KQR-SIM001-X.01-" then the
// version and the image checksum as four hexadecimal digits each, ".hex".
FirmwareFile MouseFirmwareFile(std::uint16_t version, std::uint32_t seed = 1);

}  // namespace sim
