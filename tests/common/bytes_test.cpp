/*
 * Pins down the byte-level helpers: the 16-bit additive checksum Sum16, and little-endian put and
 * get of 16- and 32-bit fields. It also covers fixed-size UTF-16 fields that keep a terminating
 * zero, UTF-8 conversion that replaces bad bytes, and the version text of a 16-bit number. Last,
 * it checks that Le<T> fields pack into records without padding.
 */
#include "common/bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/utf16.h"
#include "common/version_text.h"

TEST(Checksum, AddsBytesToTheStartValueModulo65536) {
  std::array<std::uint8_t, 4> data{0x01, 0xFF, 0x80, 0x00};
  // The bytes add to 0x0180, and 0x8032 plus 0x0180 stays below 65536, so nothing wraps.
  EXPECT_EQ(bytes::Sum16(0x8032, data), 0x8032 + 0x01 + 0xFF + 0x80);  // 0x81B2
  EXPECT_EQ(bytes::Sum16(0x4A61, {}), 0x4A61);
  // 30002 zero bytes leave the start value; 300 bytes of 0xFF wrap past 65536.
  std::vector<std::uint8_t> zeros(30002, 0);
  EXPECT_EQ(bytes::Sum16(0xDBDB, zeros), 0xDBDB);
  std::vector<std::uint8_t> ones(300, 0xFF);
  // 300 times 255 is 76500; added to 0x9999 (39321) that gives 115821, and less 65536 that is
  // 50285, the 0xC46D of the next line.
  EXPECT_EQ(bytes::Sum16(0x9999, ones), (0x9999 + 300 * 255) % 65536);
  EXPECT_EQ(bytes::Sum16(0x9999, ones), 0xC46D);
}

TEST(LittleEndian, FieldsRoundTrip) {
  std::array<std::uint8_t, 6> b{};
  bytes::PutU16(b.data(), 0xBE30);
  bytes::PutU32(b.data() + 2, 0x80000000u);
  // Each value is stored low byte first: 0xBE30 as 30 BE, and 0x80000000 as 00 00 00 80.
  EXPECT_EQ(b, (std::array<std::uint8_t, 6>{0x30, 0xBE, 0x00, 0x00, 0x00, 0x80}));
  EXPECT_EQ(bytes::GetU16(b.data()), 0xBE30);
  // Read back as signed, a 32-bit value with only the top bit set is INT32_MIN.
  EXPECT_EQ(bytes::GetI32(b.data() + 2), INT32_MIN);
}

TEST(Utf16Field, KeepsTheTerminatingZero) {
  std::array<std::uint8_t, 8> field;
  field.fill(0xAA);
  // A field of four UTF-16 units holds three characters and the zero, so only ABC of ABCDE is
  // written and 3 returned; the fourth unit becomes the terminator.
  EXPECT_EQ(utf16::WriteField(field.data(), 4, u"ABCDE"), 3u);
  EXPECT_EQ(field, (std::array<std::uint8_t, 8>{'A', 0, 'B', 0, 'C', 0, 0, 0}));
  EXPECT_EQ(utf16::ReadField(field.data(), 4), u"ABC");
  // A surrogate pair is never cut in half.
  EXPECT_EQ(utf16::WriteField(field.data(), 4, u"AB\U0001F600"), 2u);
  // A field without a zero is read to its end.
  std::array<std::uint8_t, 4> full{'x', 0, 'y', 0};
  EXPECT_EQ(utf16::ReadField(full.data(), 2), u"xy");
}

TEST(Utf16, Utf8RoundTrip) {
  std::string text = "Ärger 日本 \xF0\x9F\x98\x80";
  EXPECT_EQ(utf16::ToUtf8(utf16::FromUtf8(text)), text);
  // The lone 0xFF byte is not valid UTF-8 and becomes U+FFFD, while the following a is kept.
  EXPECT_EQ(utf16::FromUtf8("\xFF" "a"), u"\uFFFDa");
}

TEST(VersionText, TwoHexPairsWithoutLeadingZeroDigit) {
  // The high byte loses its leading zero but the low byte always shows two digits: 0x0099 gives
  // 0.99, and 0x0001 gives 0.01.
  EXPECT_EQ(VersionText(0x0099), "0.99");
  EXPECT_EQ(VersionText(0x1234), "12.34");
  EXPECT_EQ(VersionText(0x0100), "1.00");
  EXPECT_EQ(VersionText(0x0001), "0.01");
  EXPECT_EQ(VersionText(0xFFFF), "FF.FF");
}

TEST(LittleEndian, NumberFieldsAreUnalignedBytes) {
  static_assert(sizeof(bytes::Le<std::int32_t>) == 4 && alignof(bytes::Le<std::int32_t>) == 1);
  struct {
    std::uint8_t flag;
    bytes::Le<std::int32_t> value;
    bytes::Le<std::uint16_t> sum;
  } record{};
  // One flag byte plus four and two bytes with no padding, because alignment 1 lets value start at
  // offset 1.
  static_assert(sizeof record == 7);
  record.value = -2;
  record.sum = 0x8E77;
  auto raw = bytes::Of(record);
  // -2 is FE FF FF FF and 0x8E77 is 77 8E, both low byte first, after the zero flag.
  EXPECT_EQ(std::vector<std::uint8_t>(raw.begin(), raw.end()),
            (std::vector<std::uint8_t>{0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x77, 0x8E}));
  EXPECT_EQ(record.value, -2);
  const auto& sum = record.sum;  // a reference to a field is fine at any address
  EXPECT_EQ(sum, 0x8E77);
}
