/*
 * Checks the byte layouts of the library file and the single macro file, the 16-bit checksums that
 * close them, and round trips through the parsers. It also checks that the parsers refuse wrong
 * lengths, bad sums and counts over 100. The numbers used assume that a library holds a 2-byte
 * count, 100 records of 300 bytes and a checksum, and that a macro file holds one record plus its
 * checksum.
 */
#include "macro/macro_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/temp_dir.h"

using macro::FunctionRecord;
using macro::MacroLibraryImage;

namespace {

std::vector<std::uint8_t> EmptyLibraryBytes() {
  return macro::SerializeLibrary(macro::EmptyLibraryImage());
}

}  // namespace

TEST(LibraryFile, EmptyLibraryIs30004BytesEndingInTheChecksumStart) {
  std::vector<std::uint8_t> data = EmptyLibraryBytes();
  // 2 + 100 × 300 + 2 = 30004. With every earlier byte zero, the sum stays at its start value
  // 0xDBDB, stored low byte first.
  ASSERT_EQ(data.size(), 30004u);
  EXPECT_EQ(data[0], 0);
  EXPECT_EQ(data[1], 0);
  EXPECT_EQ(data[30002], 0xDB);
  EXPECT_EQ(data[30003], 0xDB);
}

TEST(LibraryFile, OneEntryHasTheHandComputedLayoutAndChecksum) {
  MacroLibraryImage image = macro::EmptyLibraryImage();
  image.SetCount(1);
  image.records[0] = macro::DefaultMacroRecord();
  image.records[0].SetName(u"Ab");
  std::vector<std::uint8_t> data = macro::SerializeLibrary(image);
  EXPECT_EQ(data[0], 1);
  EXPECT_EQ(data[2], 'A');
  // Names are UTF-16 with the low byte first, so the second character sits at offset 4.
  EXPECT_EQ(data[4], 'b');
  EXPECT_EQ(data[2 + 32], 1);     // repeat value
  EXPECT_EQ(data[2 + 46], 8);     // block kind
  // Record 1 starts at 2 + 300 = 302 and keeps the empty image's zeros.
  EXPECT_EQ(data[302 + 46], 0);   // second slot untouched
  // 0xDBDB + count 1 + 'A' 0x41 + 'b' 0x62 + 1 + 5 + 20 + 1 + 8 + 7 + 1 = 0xDCAA
  EXPECT_EQ(data[30002], 0xAA);
  EXPECT_EQ(data[30003], 0xDC);

  MacroLibraryImage back;
  ASSERT_TRUE(macro::ParseLibraryFile(data, back));
  EXPECT_EQ(back.Count(), 1);
  EXPECT_EQ(back.records[0].Name(), u"Ab");
}

TEST(LibraryFile, InvalidFilesAreRejected) {
  std::vector<std::uint8_t> good = EmptyLibraryBytes();
  MacroLibraryImage out;
  ASSERT_TRUE(macro::ParseLibraryFile(good, out));

  // Each variant breaks exactly one rule while the others still hold.
  std::vector<std::uint8_t> shortFile(good.begin(), good.end() - 1);
  std::vector<std::uint8_t> longFile = good;
  longFile.push_back(0);
  std::vector<std::uint8_t> badSum = good;
  badSum[500] = 1;
  // Count 101 with a checksum that matches it.
  std::vector<std::uint8_t> tooMany = good;
  tooMany[0] = 101;
  // 0xDBDB + 101 = 0xDC40 (low byte 0xDB + 0x65 − 0x100 = 0x40), so only the count limit can
  // reject this file.
  tooMany[30002] = 0xDB + 101 - 0x100;
  tooMany[30003] = 0xDC;
  // Count 100 with a matching checksum is still fine.
  std::vector<std::uint8_t> full = good;
  full[0] = 100;
  full[30002] = 0xDB + 100 - 0x100;
  full[30003] = 0xDC;

  EXPECT_FALSE(macro::ParseLibraryFile(shortFile, out));
  EXPECT_FALSE(macro::ParseLibraryFile(longFile, out));
  EXPECT_FALSE(macro::ParseLibraryFile(badSum, out));
  EXPECT_FALSE(macro::ParseLibraryFile(tooMany, out));
  EXPECT_FALSE(macro::ParseLibraryFile({}, out));
  EXPECT_TRUE(macro::ParseLibraryFile(full, out));
  EXPECT_EQ(out.Count(), 100);
}

TEST(MacroFile, RecordFollowedByChecksumFrom0x9999) {
  FunctionRecord r = macro::DefaultMacroRecord();
  r.SetName(u"Ab");
  r.block.eventCount = 1;
  // The word is stored low byte first, hence the separate 0xE8 and 0xC3 terms in the sum below.
  r.block.SetWord(0, 0xC3E8);
  std::vector<std::uint8_t> data = macro::SerializeMacroFile(r);
  ASSERT_EQ(data.size(), 302u);
  EXPECT_TRUE(std::equal(r.Bytes().begin(), r.Bytes().end(), data.begin()));
  // 0x9999 + 0x41 + 0x62 + 1 + 5 + 20 + 1 + 8 + 7 + 1 + 1 + 0xE8 + 0xC3 = 0x9C13
  EXPECT_EQ(data[300], 0x13);
  EXPECT_EQ(data[301], 0x9C);

  FunctionRecord back = macro::ZeroRecord();
  ASSERT_TRUE(macro::ParseMacroFile(data, back));
  EXPECT_EQ(back, r);

  std::vector<std::uint8_t> badSum = data;
  badSum[301] ^= 1;
  std::vector<std::uint8_t> shortFile(data.begin(), data.end() - 1);
  std::vector<std::uint8_t> longFile = data;
  longFile.push_back(0);
  EXPECT_FALSE(macro::ParseMacroFile(badSum, back));
  EXPECT_FALSE(macro::ParseMacroFile(shortFile, back));
  EXPECT_FALSE(macro::ParseMacroFile(longFile, back));
}

TEST(MacroFile, WriteThenReadFromDisk) {
  TempDir dir;
  FunctionRecord r = macro::DefaultMacroRecord();
  r.SetName(u"Combo");
  ASSERT_TRUE(macro::WriteMacroFile(dir / "combo.macro", r));
  EXPECT_EQ(TempDir::Read(dir / "combo.macro").size(), 302u);
  FunctionRecord back = macro::ZeroRecord();
  ASSERT_TRUE(macro::ReadMacroFile(dir / "combo.macro", back));
  EXPECT_EQ(back, r);
  EXPECT_FALSE(macro::ReadMacroFile(dir / "missing.macro", back));
  // The oversized file is refused outright, so the reader does not take its first 302 bytes as a
  // record.
  TempDir::Write(dir / "big.macro", std::string(100000, 'x'));
  EXPECT_FALSE(macro::ReadMacroFile(dir / "big.macro", back));
}
