/*
 * Tests the ini helpers on a real file: reading and writing int and text keys, and ParseInt and
 * FormatInt for decimal and hex. Reading an int key that is missing or empty writes its default
 * back in the key's own form, unless the file itself is missing. Section and key names match
 * without case, and all other lines, line endings and order are kept. A value that is not a number
 * throws ConversionError naming file, key and text, and changes nothing. Writing a value the file
 * already holds leaves the file untouched.
 */
#include "common/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

using namespace ini;

class IniFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Each test gets a fresh folder, so this file starts absent.
  std::filesystem::path file = dir / "vyk_mouse_config.ini";
};

TEST_F(IniFileTest, MissingFileGivesDefaultAndWritesNothing) {
  // The last argument asks for hex; with no file the default comes back and no file is created.
  EXPECT_EQ(ReadIntKey(file, "Setting", "VID", -1, true), -1);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(ReadTextKey(file, "Setting", "WWW", ""), "");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(IniFileTest, MissingHexKeyIsWrittenBackAsEightFDigitsAndReadsMinusOne) {
  TempDir::Write(file, "[Setting]\nPID=1A2C\nActiveProfile=2\n");
  EXPECT_EQ(ReadIntKey(file, "Setting", "VID", -1, true), -1);
  // -1 in hex is written as FFFFFFFF after the section's last key, and later reads give -1
  // whatever default is passed.
  EXPECT_EQ(TempDir::Read(file), "[Setting]\nPID=1A2C\nActiveProfile=2\nVID=FFFFFFFF\n");
  EXPECT_EQ(ReadIntKey(file, "Setting", "VID", 0, true), -1);
  EXPECT_EQ(ReadIntKey(file, "Setting", "PID", -1, true), 0x1A2C);
}

TEST_F(IniFileTest, EmptyKeyIsWrittenBackInItsOwnForm) {
  TempDir::Write(file, "[Setting]\r\nPID=\r\nActiveProfile=\r\n");
  EXPECT_EQ(ReadIntKey(file, "Setting", "PID", -1, true), -1);
  EXPECT_EQ(ReadIntKey(file, "Setting", "ActiveProfile", 0, false), 0);
  // Tiny is absent, so 10 is appended as hex 000A after the existing keys, while the empty decimal
  // ActiveProfile gets its default 0.
  EXPECT_EQ(ReadIntKey(file, "Setting", "Tiny", 10, true), 10);
  // Line endings and order of the file are kept; hex pads to four digits.
  EXPECT_EQ(TempDir::Read(file), "[Setting]\r\nPID=FFFFFFFF\r\nActiveProfile=0\r\nTiny=000A\r\n");
}

TEST_F(IniFileTest, NamesAreComparedWithoutCaseAndOtherLinesKept) {
  TempDir::Write(file,
                 "; comment\n[other]\nvid=1\n\n[SETTING]\n  vid = 045e \nX=y\n\n[Last]\nA=1\n");
  // [SETTING] matches Setting and vid matches VID; blanks around name and value are trimmed, so
  // 045e reads as 0x045E, while vid=1 under [other] is ignored.
  EXPECT_EQ(ReadIntKey(file, "Setting", "VID", -1, true), 0x045E);
  // The rewritten line takes the key name as given here, Vid, and drops the original blanks.
  ASSERT_TRUE(WriteIntKey(file, "setting", "Vid", 0x1234, true));
  // A key new to its section goes after that section's last key, before the blank line; a new
  // section is appended after one blank line.
  ASSERT_TRUE(WriteIntKey(file, "Setting", "Language", 3, false));
  ASSERT_TRUE(WriteIntKey(file, "New", "K", -2, false));
  EXPECT_EQ(TempDir::Read(file),
            "; comment\n[other]\nvid=1\n\n[SETTING]\nVid=1234\nX=y\nLanguage=3\n\n[Last]\nA=1\n"
            "\n[New]\nK=-2\n");
}

TEST_F(IniFileTest, NonNumberIsAnErrorNamingFileKeyAndText) {
  TempDir::Write(file, "[Setting]\nActiveProfile=two\nVID=12G4\n");
  // Decimal two and hex 12G4 both fail to parse; the key, the file path and the bad text must each
  // appear in the message.
  for (auto [key, hex] : {std::pair{"ActiveProfile", false}, std::pair{"VID", true}}) {
    try {
      ReadIntKey(file, "Setting", key, 0, hex);
      FAIL() << key;
    } catch (const ConversionError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(key), std::string::npos) << what;
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(hex ? "12G4" : "two"), std::string::npos) << what;
    }
  }
  // A failed read writes nothing back.
  EXPECT_EQ(TempDir::Read(file), "[Setting]\nActiveProfile=two\nVID=12G4\n");
}

TEST(IniParse, NumberForms) {
  struct Case {
    const char* text;
    bool hex;
    std::optional<int> value;
  } cases[] = {
      {"FFFFFFFF", true, -1}, {"1a2c", true, 0x1A2C}, {"0", true, 0},
      {"123456789", true, std::nullopt}, {"-1", true, std::nullopt}, {"-5", false, -5},
      {"+7", false, 7}, {"4294967296", false, std::nullopt}, {"1 2", false, std::nullopt},
      {"", false, std::nullopt},
  };
  // FFFFFFFF fits 32 bits and wraps to -1; 123456789 in hex needs more than 32 bits; hex refuses a
  // minus sign; 4294967296 is 2^32 and out of range; inner blanks and an empty string give no
  // value.
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text, c.hex), c.value) << c.text;
  // Hex uses the 32-bit two's complement form in upper case, so -1 becomes eight F digits.
  EXPECT_EQ(FormatInt(-1, true), "FFFFFFFF");
  EXPECT_EQ(FormatInt(0x1A2C, true), "1A2C");
  EXPECT_EQ(FormatInt(-1, false), "-1");
}

TEST_F(IniFileTest, TextKeyWritesNonEmptyDefaultBack) {
  TempDir::Write(file, "[Setting]\nWWW=\n");
  // An empty default is not written back, so the file stays as it was.
  EXPECT_EQ(ReadTextKey(file, "Setting", "WWW", ""), "");
  EXPECT_EQ(TempDir::Read(file), "[Setting]\nWWW=\n");
  // A non-empty default fills the empty value and is stored, so the next read returns it rather
  // than its own default.
  EXPECT_EQ(ReadTextKey(file, "Setting", "WWW", "http://x"), "http://x");
  EXPECT_EQ(ReadTextKey(file, "Setting", "WWW", "other"), "http://x");
}

// Writing replaces the file by renaming a fresh one over it; a value it already holds leaves the
// file (and so its inode) as it is.
TEST_F(IniFileTest, WritingAValueTheFileHoldsLeavesTheFileAlone) {
  // The inode number tells whether the file was replaced by a rename or left alone.
  auto inode = [&] {
    struct stat st{};
    ::stat(file.c_str(), &st);
    return st.st_ino;
  };
  TempDir::Write(file, "[Setting]\r\nVID=1209\r\nActiveProfile=2\r\n");
  const auto before = inode();
  EXPECT_TRUE(WriteIntKey(file, "Setting", "ActiveProfile", 2, false));
  EXPECT_EQ(inode(), before);
  // A different value goes through the rename, so the path now names a new inode, and the CRLF
  // endings stay.
  EXPECT_TRUE(WriteIntKey(file, "Setting", "ActiveProfile", 3, false));
  EXPECT_NE(inode(), before);
  EXPECT_EQ(TempDir::Read(file), "[Setting]\r\nVID=1209\r\nActiveProfile=3\r\n");
}
