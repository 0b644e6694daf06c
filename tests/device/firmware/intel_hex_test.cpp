/*
 * Checks the Intel HEX reader from text to checksum. SplitFirmwareLines cuts text into lines,
 * ParseIntelHex writes data records into an image whose untouched bytes read 0xFF, and
 * ImageChecksum sums the whole image modulo 65536. LoadFirmwareImage is tested as the path that
 * joins them: it takes either a file whose extension it accepts or lines handed to it, and it
 * yields the checksum. Record builds valid lines of any length, so the 255-character limit can be
 * probed from both sides.
 */
#include "device/firmware/intel_hex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using device::firmware::FirmwareImage;
using device::firmware::ImageChecksum;
using device::firmware::LoadFirmwareImage;
using device::firmware::ParseIntelHex;
using device::firmware::SplitFirmwareLines;

// Three bytes 02 33 7A at 0x0030, and the end record.
const std::vector<std::string> kSample = {":0300300002337A1E", ":00000001FF"};

// A data record at `address` with `count` bytes of 0x11, its checksum computed.
std::string Record(std::uint16_t address, std::size_t count) {
  static const char* digits = "0123456789ABCDEF";
  // The count, the high and low address bytes, then record type 00 for data.
  std::vector<std::uint8_t> bytes = {std::uint8_t(count), std::uint8_t(address >> 8),
                                     std::uint8_t(address), 0x00};
  bytes.insert(bytes.end(), count, 0x11);
  // The checksum is the two's complement of the byte sum, so all bytes of a valid line add to zero
  // modulo 256; for one byte at 0x1000 the bytes sum to 0x22 and the checksum is 0xDE.
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = std::uint8_t(sum + b);
  bytes.push_back(std::uint8_t(-sum));
  // Each byte becomes two upper-case digits after the colon, so a line has 11 + 2 * count
  // characters.
  std::string line = ":";
  for (std::uint8_t b : bytes) {
    line += digits[b >> 4];
    line += digits[b & 15];
  }
  return line;
}

class IntelHexTest : public ::testing::Test {
 protected:
  // Allocated once per test and shared by every Parse call in that test.
  std::unique_ptr<FirmwareImage> image = std::make_unique<FirmwareImage>();
  bool Parse(const std::vector<std::string>& lines) { return ParseIntelHex(lines, *image); }
};

TEST_F(IntelHexTest, DataRecordsLandInAnErasedImageWithTheirChecksum) {
  ASSERT_TRUE(Parse(kSample));
  EXPECT_EQ((*image)[0x2F], 0xFF);
  EXPECT_EQ((*image)[0x30], 0x02);
  EXPECT_EQ((*image)[0x31], 0x33);
  EXPECT_EQ((*image)[0x32], 0x7A);
  EXPECT_EQ((*image)[0x33], 0xFF);
  // 65536 x 0xFF sums to 0 modulo 65536; three bytes replace 0xFF: 175 - 765 = -590.
  EXPECT_EQ(ImageChecksum(*image), 0xFDB2);
  // Digits may be lower case.
  ASSERT_TRUE(Parse({":0300300002337a1e"}));
  EXPECT_EQ((*image)[0x32], 0x7A);
}

TEST_F(IntelHexTest, ExtendedAddressRecordIsIgnoredAndDataStaysInTheLow64KiB) {
  // Type 04 sets the upper address to 0x0001; the reader knows 16-bit addresses only.
  ASSERT_TRUE(Parse({":020000040001F9", ":01001000AB44", ":00000001FF"}));
  EXPECT_EQ((*image)[0x0010], 0xAB);
}

// In the count case the bytes still sum to zero modulo 256, so it fails only because the count
// says 4 while the line holds three data bytes.
TEST_F(IntelHexTest, MalformedLinesAreRejected) {
  const struct {
    const char* why;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty line between records", {":0300300002337A1E", "", ":00000001FF"}},
      {"wrong line checksum", {":0300300002337A1F"}},
      {"no colon", {"0300300002337A1E"}},
      {"invalid digit", {":0300300002337G1E"}},
      {"odd number of digits", {":0300300002337A1E0"}},
      {"fewer than five bytes", {":000000"}},
      {"count beyond the line", {":0400300002337A1D"}},
      {"data beyond 0xFFFF", {":02FFFF00AABB4D"}},
      {"line over 255 characters", {Record(0x1000, 125)}},
  };
  for (const auto& c : cases) EXPECT_FALSE(Parse(c.lines)) << c.why;
}

TEST_F(IntelHexTest, LongestLineAndLastAddressAreAccepted) {
  // 122 data bytes make a line of exactly 255 characters.
  ASSERT_EQ(Record(0x1000, 122).size(), 255u);
  EXPECT_TRUE(Parse({Record(0x1000, 122)}));
  // 0x01 + 0xFF + 0xFF + 0xAA is 0xA9 modulo 256, and 0x57 cancels it; the one byte lands on the
  // last address, 0xFFFF.
  EXPECT_TRUE(Parse({":01FFFF00AA57"}));
  EXPECT_EQ((*image)[0xFFFF], 0xAA);
}

TEST(FirmwareLines, SplitKeepsInnerEmptyLinesAndDropsCarriageReturns) {
  // An inner empty line is kept so that the parser can reject it, a final newline adds no empty
  // line, and empty text gives no lines at all.
  EXPECT_EQ(SplitFirmwareLines(":A\r\n\r\n:B"), (std::vector<std::string>{":A", "", ":B"}));
  EXPECT_EQ(SplitFirmwareLines(":A\n:B\n"), (std::vector<std::string>{":A", ":B"}));
  EXPECT_TRUE(SplitFirmwareLines("").empty());
}

// Extension matching is case-sensitive: only all-lower or all-upper case is read. Accepted files
// hold the kSample records, so their checksum is the same 0xFDB2.
TEST(LoadFirmwareImage, OnlyHexOrHEXExtensionsAreRead) {
  TempDir dir;
  const std::string text = ":0300300002337A1E\r\n:00000001FF\r\n";
  auto image = std::make_unique<FirmwareImage>();
  const struct {
    const char* name;
    bool accepted;
  } cases[] = {{"fw.hex", true}, {"fw.HEX", true}, {"fw.Hex", false}, {"fw.hxe", false}};
  for (const auto& c : cases) {
    TempDir::Write(dir / c.name, text);
    std::uint16_t checksum = 0;
    EXPECT_EQ(LoadFirmwareImage(dir / c.name, nullptr, *image, checksum), c.accepted) << c.name;
    if (c.accepted) {
      EXPECT_EQ(checksum, 0xFDB2) << c.name;
    }
  }
}

TEST(LoadFirmwareImage, DownloadedLinesReplaceTheFileAndUnreadableFilesFail) {
  TempDir dir;
  auto image = std::make_unique<FirmwareImage>();
  std::uint16_t checksum = 0;
  // The offered file exists only as downloaded lines.
  EXPECT_TRUE(LoadFirmwareImage(dir / "offered.hex", &kSample, *image, checksum));
  EXPECT_EQ(checksum, 0xFDB2);
  // With no lines given, the file must be read, so a missing path, a directory and a file whose
  // empty middle line the parser rejects all fail.
  EXPECT_FALSE(LoadFirmwareImage(dir / "missing.hex", nullptr, *image, checksum));
  std::filesystem::create_directories(dir / "folder.hex");
  EXPECT_FALSE(LoadFirmwareImage(dir / "folder.hex", nullptr, *image, checksum));
  // A file with an empty line in the middle.
  TempDir::Write(dir / "gap.hex", ":0300300002337A1E\n\n:00000001FF\n");
  EXPECT_FALSE(LoadFirmwareImage(dir / "gap.hex", nullptr, *image, checksum));
}

}  // namespace
