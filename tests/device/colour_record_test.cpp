/*
 * Checks how a colour record built for custom mode lays out its bytes, and how Colour() picks its
 * value: the packed custom RGB in custom mode, or a grid entry chosen by standardIndex in standard
 * mode.
 */
#include "device/colour_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/bytes.h"

namespace {

TEST(ColourRecord, CustomRecordBytes) {
  // The colour 0x00563412 is stored low byte first, so red is 0x12, green 0x34 and blue 0x56 in
  // bytes 1 to 3. The target 0x0A0B0C0D lands the same way in bytes 8 to 11, as 0D 0C 0B 0A.
  device::ColourRecord record = device::CustomColourRecord(0x00563412, 0x0A0B0C0D);
  record.specialSlot = 1;
  record.specialChosen = 1;
  const auto b = bytes::Of(record);
  // The whole record is 55 bytes, and every byte that is not set below must stay zero.
  std::vector<std::uint8_t> expected(55, 0);
  expected[0] = 1;                                                         // custom mode
  expected[1] = 0x12, expected[2] = 0x34, expected[3] = 0x56;              // red, green, blue
  expected[6] = 1, expected[7] = 1;                                        // special slot, chosen
  expected[8] = 0x0D, expected[9] = 0x0C, expected[10] = 0x0B, expected[11] = 0x0A;  // target
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.end()), expected);
  EXPECT_EQ(record.Colour(), 0x563412u);
}

TEST(ColourRecord, StandardModeStandsForTheChosenStandardColour) {
  device::ColourRecord record = device::CustomColourRecord(0x123456, 0);
  record.mode = device::ColourRecord::kStandardMode;
  record.standardIndex = 0;
  EXPECT_EQ(record.Colour(), 0x0000FFu);  // red
  record.standardIndex = 28;
  EXPECT_EQ(record.Colour(), 0u);  // black
  record.standardIndex = 29;  // outside the grid
  EXPECT_EQ(record.Colour(), 0u);
  EXPECT_EQ(device::CustomColourRecord(0xFF123456, 0).Colour(), 0x123456u);  // top byte dropped
}

}  // namespace
