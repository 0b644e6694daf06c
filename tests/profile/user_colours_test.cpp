#include "profile/user_colours.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace {

using profile::UserColours;

// The file as the program writes it for the defaults, line by line.
const std::string kDefaultFile =
    "ColorA=0000FF\r\nColorB=007FFF\r\nColorC=00FFFF\r\nColorD=00FF00\r\n"
    "ColorE=FF0000\r\nColorF=FFFF00\r\nColorG=FF00FF\r\nColorH=FFFFFF\r\n"
    "ColorI=000000\r\nColorJ=000000\r\nColorK=000000\r\nColorL=000000\r\n"
    "ColorM=000000\r\nColorN=000000\r\nColorO=000000\r\nColorP=000000\r\n";

class UserColoursTest : public ::testing::Test {
 protected:
  UserColours LoadText(const std::string& text) {
    TempDir::Write(file, text);
    UserColours colours;
    colours.Load(file);
    return colours;
  }
  TempDir temp;
  std::filesystem::path file = temp / "config" / "customDefineColor.txt";
};

TEST_F(UserColoursTest, MissingFileGivesTheDefaultsWrittenByteForByte) {
  UserColours colours;
  colours.Load(file);
  EXPECT_EQ(colours.Text(), kDefaultFile);
  ASSERT_TRUE(colours.Save(file));
  EXPECT_EQ(TempDir::Read(file), kDefaultFile);
}

TEST_F(UserColoursTest, ValuesKeepRedInTheLowByteAndEmptyEntriesAreAllOnes) {
  UserColours colours;
  colours.SetEntry(0, 0x0000FF);  // pure red: red 255 in the low byte
  colours.SetEntry(1, profile::kEmptyColour);
  colours.SetEntry(15, 0x123456);
  const std::string text = colours.Text();
  EXPECT_EQ(text.substr(0, 34), "ColorA=0000FF\r\nColorB=FFFFFFFF\r\nCo");
  EXPECT_EQ(text.substr(text.size() - 15), "ColorP=123456\r\n");
  EXPECT_EQ(colours.Shown(1), 0u);  // an empty entry shows black
  EXPECT_TRUE(LoadText(text).IsEmpty(1));
}

TEST_F(UserColoursTest, EachLineCountsOnlyUnderItsOwnKey) {
  // The second line names entry C: entry B keeps its default, entry C takes its own third line.
  const UserColours colours = LoadText("ColorA=111111\nColorC=123456\nColorC=654321\n");
  EXPECT_EQ(colours.Entry(0), 0x111111);
  EXPECT_EQ(colours.Entry(1), 0x007FFF);
  EXPECT_EQ(colours.Entry(2), 0x654321);
  EXPECT_EQ(colours.Entry(3), 0x00FF00);  // missing lines: defaults
  EXPECT_EQ(colours.Entry(15), 0);
}

TEST_F(UserColoursTest, GarbageValuesDefaultAndExtraLinesAreIgnored) {
  std::string text =
      "ColorA=zz\r\nColorB=\r\nColorC\r\nColorD=1FFFFFF\r\ncolorE=123456\r\nColorF=abcdef\r\n"
      "ColorG= 12\r\n\r\nColorI=ffffffff\r\n";
  for (char c = 'J'; c <= 'P'; ++c) text += std::string("Color") + c + "=010203\r\n";
  text += "ColorQ=000001\r\n\xff\xfe garbage\r\n";
  const UserColours colours = LoadText(text);
  EXPECT_EQ(colours.Entry(0), 0x0000FF);  // not a number
  EXPECT_EQ(colours.Entry(1), 0x007FFF);  // empty value
  EXPECT_EQ(colours.Entry(2), 0x00FFFF);  // no value at all
  EXPECT_EQ(colours.Entry(3), 0x00FF00);  // a top byte that is neither 0 nor the empty mark
  EXPECT_EQ(colours.Entry(4), 0xFF0000);  // the key is case-sensitive
  EXPECT_EQ(colours.Entry(5), 0xABCDEF);  // lower-case digits read fine
  EXPECT_EQ(colours.Entry(6), 0xFF00FF);
  EXPECT_EQ(colours.Entry(7), 0xFFFFFF);  // an empty line
  EXPECT_TRUE(colours.IsEmpty(8));
  EXPECT_EQ(colours.Entry(15), 0x010203);
  // Rewritten whole in the program's own form.
  const std::string rewritten = colours.Text();
  EXPECT_NE(rewritten.find("ColorF=ABCDEF\r\nColorG=FF00FF\r\n"), std::string::npos);
  EXPECT_EQ(rewritten.find("ColorQ"), std::string::npos);
}

TEST_F(UserColoursTest, BinaryGarbageNeverThrowsAndGivesDefaults) {
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise += char(i * 37 + 11);
  const UserColours colours = LoadText(noise);
  EXPECT_EQ(colours.Text(), kDefaultFile);
}

TEST_F(UserColoursTest, SaveReplacesTheFileWhole) {
  TempDir::Write(file, std::string(5000, 'x'));
  UserColours colours;
  colours.SetEntry(3, 0x00AA00);
  ASSERT_TRUE(colours.Save(file));
  std::string expected = kDefaultFile;
  expected.replace(expected.find("ColorD=00FF00"), 13, "ColorD=00AA00");
  EXPECT_EQ(TempDir::Read(file), expected);
}

}  // namespace
