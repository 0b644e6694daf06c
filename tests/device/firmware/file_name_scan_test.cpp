#include "device/firmware/file_name_scan.h"

#include <gtest/gtest.h>

namespace {

using device::firmware::ReadFirmwareFileName;
using device::firmware::ScanFileName;

constexpr const char* kMousePattern =
    "Zentak2in1-GamingMouse-ZT50KQR-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex";
constexpr const char* kLightPattern =
    "Olvane-LightCtrl-ZT50WLB-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex";

TEST(FirmwareFileName, VersionAndChecksumComeFromTheName) {
  const auto name = ReadFirmwareFileName(
      kMousePattern, "Zentak2in1-GamingMouse-ZT50KQR-A1B2C3-X.01-0099-3F2A.hex");
  EXPECT_EQ(name.assigned, 2);
  EXPECT_EQ(name.version, 0x0099u);
  EXPECT_EQ(name.checksum, 0x3F2Au);
  const auto light =
      ReadFirmwareFileName(kLightPattern, "Olvane-LightCtrl-ZT50WLB-123456-AB.C1-0102-beef.hex");
  EXPECT_EQ(light.assigned, 2);
  EXPECT_EQ(light.version, 0x0102u);
  EXPECT_EQ(light.checksum, 0xBEEFu);
}

TEST(FirmwareFileName, ScanStopsAtTheFirstMismatchKeepingWhatItRead) {
  const struct {
    const char* name;
    std::size_t assigned;
    bool complete;
  } cases[] = {
      {"Zentak2in1-GamingMouse-ZT50KQR-A1B2C3-X.01-0099-3F2A.hex", 2, true},
      // The extension is the loader's business; the scan has read both numbers before it.
      {"Zentak2in1-GamingMouse-ZT50KQR-A1B2C3-X.01-0099-3F2A.HEX", 2, false},
      {"Zentak2in1-GamingMouse-ZT50KQR-A1B2C3-X.01-0099.hex", 1, false},
      // Four digits at most: the fifth meets the "-" of the pattern.
      {"Zentak2in1-GamingMouse-ZT50KQR-A1B2C3-X.01-00991-3F2A.hex", 1, false},
      {"Zentak2in1-GamingMouse-ZT50KQR-A1B2C3-X.01-zz99-3F2A.hex", 0, false},
      // A scan set must match at least one character.
      {"Zentak2in1-GamingMouse-ZT50KQR--X.01-0099-3F2A.hex", 0, false},
      {"Olvane-LightCtrl-ZT50WLB-123456-AB.C1-0102-BEEF.hex", 0, false},
      {"", 0, false},
  };
  for (const auto& c : cases) {
    const auto scan = ScanFileName(kMousePattern, c.name);
    EXPECT_EQ(scan.Assigned(), c.assigned) << c.name;
    EXPECT_EQ(scan.complete, c.complete) << c.name;
  }
}

TEST(FirmwareFileName, NameIsDataNotAFormat) {
  // Conversion characters in a name are plain characters of a scan set.
  const auto scan =
      ScanFileName(kMousePattern, "Zentak2in1-GamingMouse-ZT50KQR-%s%n%x-%d.%p-0099-3F2A.hex");
  ASSERT_EQ(scan.Assigned(), 2u);
  EXPECT_EQ(scan.values[1], 0x3F2Au);
}

}  // namespace
