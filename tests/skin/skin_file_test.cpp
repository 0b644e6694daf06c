/*
 * Tests the skin file layer: scanning one control line, reading an ini's screen and button
 * sections, loading a skin's pictures and arrow pictures from their folders, sampling arrow key
 * colours, and turning a mask picture into a window region. Test pictures are written as 24-bit
 * bitmaps into a temporary folder and read back through LoadSkinData, LoadMaskRegion or
 * BmpFile::Parse. Regions are compared as lists of rectangles, each one pixel high.
 */
#include "skin/skin_file.h"

#include <gtest/gtest.h>

#include "skin/mask_region.h"
#include "tests/skin/skin_test_support.h"

namespace skin {
namespace {

using test::Bmp24;
using test::Solid;

// Each case is a value after "=" in the button section. A case that defines nothing leaves the
// remaining fields at their defaults, which are never checked.
TEST(ButtonLine, ScanRules) {
  struct Case {
    const char* value = "";
    bool defines = false;
    Rect rect{}, textArea{};
    Point slant{};
    bool oneShot = false;
  };
  // Left 10, top 10, width 50, height 20 give right 60 and bottom 30, the rectangle every defining
  // case expects. A slant of 4 moves the text area's left edge to 14; a slant of -4 moves its
  // right edge to 56. A text area 60 wide would end at 75, so it takes the control's left and
  // right instead.
  const Rect r{10, 10, 60, 30};
  const Case cases[] = {
      {"Name, 10,10,50,20", true, r, r, {0, 0}, false},
      {"Name, 10,10,50,20,4,0", true, r, {14, 10, 60, 30}, {4, 0}, false},
      {"Name, 10,10,50,20,-4,3", true, r, {10, 10, 56, 30}, {-4, 3}, false},
      {"Name, 10,10,50,20,15,12,30,6", true, r, {15, 12, 45, 18}, {0, 0}, false},
      {"Name, 10,10,50,20,15,12,60,6", true, r, {10, 12, 60, 18}, {0, 0}, false},
      // Text-area form with empty spans keeps the rectangle and has no slant.
      {"Name, 10,10,50,20,15,12,0,-1", true, r, r, {0, 0}, false},
      {"Name, 10, 10, 50, 20", true, r, r, {0, 0}, false},
      {"Name, -10,10,50,20", true, r, r, {0, 0}, false},  // the minus belongs to the tag
      {"Name,ONCE, 10,10,50,20", true, r, r, {0, 0}, true},
      {"Name,xONCE,y 10,10,50,20", true, r, r, {0, 0}, true},
      {"Name,ONCE 10,10,50,20", true, r, r, {0, 0}, false},
      {"Name,10,10,50,20", false},   // no tag text
      {",  10,10,50,20", false},     // no name
      {"Name, 10,10,0,20", false},   // no width
      {"Name, 10,10,50", false},     // no height
      {"Name, 10 ,10,50,20", false}, // the scan stops at the blank
      {"Name, 10,10,50,-20", false},
      {"", false},
      {"Name", false},
  };
  // ASSERT stops at the first line whose accept or reject is wrong. A rejected line skips the
  // field checks.
  for (const Case& c : cases) {
    auto def = ParseButtonLine(c.value);
    ASSERT_EQ(def.has_value(), c.defines) << c.value;
    if (!def) continue;
    EXPECT_EQ(def->name, "Name") << c.value;
    EXPECT_EQ(def->rect, c.rect) << c.value;
    EXPECT_EQ(def->textArea, c.textArea) << c.value;
    EXPECT_EQ((Point{def->slantX, def->slantY}), c.slant) << c.value;
    EXPECT_EQ(def->oneShot, c.oneShot) << c.value;
  }
}

// A name of 259 characters passes and 260 does not, and neither does a run of 260 blanks. Numbers
// beyond range clamp to kMaxCoordinate, so right = left + width = 2 * kMaxCoordinate.
TEST(ButtonLine, OverlongNamesAndHugeNumbersAreSafe) {
  EXPECT_TRUE(ParseButtonLine(std::string(259, 'n') + ", 1,1,5,5"));
  EXPECT_FALSE(ParseButtonLine(std::string(260, 'n') + ", 1,1,5,5"));
  EXPECT_FALSE(ParseButtonLine("N," + std::string(260, ' ') + "1,1,5,5"));
  auto def = ParseButtonLine("N, 99999999999999999999,1,99999999999999999999,5");
  ASSERT_TRUE(def);
  EXPECT_EQ(def->rect.left, kMaxCoordinate);
  EXPECT_EQ(def->rect.right, 2 * kMaxCoordinate);
}

// Sections and keys match in any case, CRLF ends lines and blanks around "=" are dropped. Buttons
// keep file order ("z" before "b"). "bad,1,..." has no blank after its tag, so it is dropped. The
// second BUTTONPOS section is not read.
TEST(SkinIni, ReadsScreenAndButtonLinesInFileOrder) {
  SkinIni ini = ParseSkinIni(
      "; comment\r\n[screen]\r\nNORMAL = n.bmp\r\nover=o.jpg\r\n"
      "[ButtonPos]\r\nz=Second, 1,1,5,5\r\na=bad,1,1,5,5\r\nb=First, 2,2,5,5\r\n"
      "[BUTTONPOS]\r\nc=Ignored, 1,1,5,5\r\n");
  EXPECT_EQ(ini.normal, "n.bmp");
  EXPECT_EQ(ini.over, "o.jpg");
  EXPECT_EQ(ini.mask, "");
  ASSERT_EQ(ini.buttons.size(), 2u);
  EXPECT_EQ(ini.buttons[0].name, "Second");
  EXPECT_EQ(ini.buttons[1].name, "First");
}

// Gives each test a fresh temporary folder.
class SkinFileTest : public ::testing::Test {
 protected:
  TempDir dir;
};

// The first call has no ini file at all. The second has an ini whose Normal file is missing, and
// the third has an ini with no Normal key.
TEST_F(SkinFileTest, MissingIniOrNormalGivesNoSkin) {
  EXPECT_FALSE(LoadSkinData(dir.path(), "none.ini"));
  TempDir::Write(dir / "a.ini", "[SCREEN]\nNormal=missing.bmp\n[BUTTONPOS]\n1=A, 1,1,5,5\n");
  EXPECT_FALSE(LoadSkinData(dir.path(), "a.ini"));
  TempDir::Write(dir / "b.ini", "[SCREEN]\nOver=o.bmp\n");
  EXPECT_FALSE(LoadSkinData(dir.path(), "b.ini"));
}

TEST_F(SkinFileTest, PicturesBesideTheIniArrowsInTheSkinFolder) {
  // The ini lives in a sub-folder; its pictures and mask path are relative to it, the arrow
  // pictures to the skin folder.
  TempDir::Write(dir / "page/normal.bmp", Bmp24(test::StatePicture(test::kNormal)));
  TempDir::Write(dir / "page/over.bmp", Bmp24(test::StatePicture(test::kOver)));
  TempDir::Write(dir / "page/skin.ini",
                 "[SCREEN]\nNormal=normal.bmp\nOver=over.bmp\nDown=nothere.bmp\n"
                 "[BUTTONPOS]\n1=A, 10,20,31,11\n");
  Bitmap up = Solid(5, 7, Rgb(9, 9, 9));
  up.SetPixel(0, 3, Rgb(1, 2, 3));  // middle of the left edge
  Bitmap right = Solid(6, 4, Rgb(9, 9, 9));
  right.SetPixel(3, 3, Rgb(4, 5, 6));  // middle of the bottom edge
  TempDir::Write(dir / "scroll_arrow_up.bmp", Bmp24(up));
  TempDir::Write(dir / "scroll_arrow_right.bmp", Bmp24(right));

  // The ini has no Mask key, so maskPath is the ini's folder with an empty file name. The line
  // "10,20,31,11" gives right 41 and bottom 31. The down arrow has no picture, so it has no key
  // colour either.
  auto data = LoadSkinData(dir.path(), "page/skin.ini");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->normal.Width(), 120);
  EXPECT_TRUE(data->over);
  EXPECT_FALSE(data->down);
  EXPECT_EQ(data->maskPath, dir.path() / "page" / "");
  ASSERT_EQ(data->buttons.size(), 1u);
  EXPECT_EQ(data->buttons[0].rect, (Rect{10, 20, 41, 31}));
  EXPECT_EQ(data->arrowKeys[kArrowUp], Rgb(1, 2, 3));
  EXPECT_EQ(data->arrowKeys[kArrowRight], Rgb(4, 5, 6));
  EXPECT_FALSE(data->arrows[kArrowDown]);
  EXPECT_FALSE(data->arrowKeys[kArrowDown]);
}

// For this 5 x 7 picture, up samples (0,3), down (4,3), left (2,0) and right (2,6). Each disabled
// variant samples the same edge as its direction.
TEST(ArrowKeyColour, SamplesTheEdgeTheArrowPointsFrom) {
  Bitmap b(5, 7);
  b.SetPixel(0, 3, 1);  // up
  b.SetPixel(4, 3, 2);  // down
  b.SetPixel(2, 0, 3);  // left
  b.SetPixel(2, 6, 4);  // right
  EXPECT_EQ(ArrowKeyColour(b, kArrowUp), 1u);
  EXPECT_EQ(ArrowKeyColour(b, kArrowDownDisabled), 2u);
  EXPECT_EQ(ArrowKeyColour(b, kArrowLeft), 3u);
  EXPECT_EQ(ArrowKeyColour(b, kArrowRightDisabled), 4u);
}

// Copies the string's bytes so BmpFile::Parse can read them as file data.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Row 0's runs cover columns 1 to 2 and column 4. The run at column 4 ends at 5, so the last
// column is kept. Row 2 is all key colour and gives no rectangle.
TEST(MaskRegion, RunsOfNonKeyPixelsKeepTheRightmostColumn) {
  // Row 0: W X X W X ; row 1: X W W W W ; row 2: all white.
  const Colour W = 0xFFFFFF, X = Rgb(10, 0, 0);
  Colour rows[3][5] = {{W, X, X, W, X}, {X, W, W, W, W}, {W, W, W, W, W}};
  Bitmap mask(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) mask.SetPixel(x, y, rows[y][x]);
  auto file = Bytes(test::Bmp24(mask));
  auto bmp = BmpFile::Parse(file);
  ASSERT_TRUE(bmp);
  EXPECT_EQ(RegionFromMask(*bmp, W),
            (std::vector<Rect>{{1, 0, 3, 1}, {4, 0, 5, 1}, {0, 1, 1, 2}}));
}

// The header lambda builds a 14-byte file header and a 40-byte info header, with the data offset
// placed after tableBytes of colour table. Height is 1 and there is one plane. Compression 3 means
// three bitfield masks follow the header.
TEST(MaskRegion, KeyComparedInTheFilesPixelForm) {
  TempDir dir;
  auto header = [](int bits, int w, std::uint32_t compression, std::uint32_t tableBytes) {
    std::string f(54 + tableBytes, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(f.data());
    p[0] = 'B', p[1] = 'M';
    bytes::PutU32(p + 10, 54 + tableBytes);
    bytes::PutU32(p + 14, 40);
    bytes::PutU32(p + 18, std::uint32_t(w));
    bytes::PutU32(p + 22, 1);
    bytes::PutU16(p + 26, 1);
    bytes::PutU16(p + 28, std::uint16_t(bits));
    bytes::PutU32(p + 30, compression);
    return f;
  };
  // 8 bits: palette entry 1 is white; pixels 1, 0, 1, 0.
  std::string p8 = header(8, 4, 0, 8);
  // Sets the blue, green and red bytes of palette entry 1 to 0xFF. Entry 0 stays black, so pixels
  // 1 and 3 match the key and 0 and 2 enter the region.
  p8[54 + 4] = p8[55 + 4] = p8[56 + 4] = char(0xFF);
  p8 += std::string("\x01\x00\x01\x00", 4);
  // 16 bits 5-6-5: white, black; 16 bits 5-5-5: black, white.
  std::string p565 = header(16, 2, 3, 12);
  // Red, green and blue masks for 5-6-5. Pixel 0xFFFF is white and 0x0000 black; in the 5-5-5
  // file, 0x7FFF is white.
  bytes::PutU32(reinterpret_cast<std::uint8_t*>(p565.data()) + 54, 0xF800);
  bytes::PutU32(reinterpret_cast<std::uint8_t*>(p565.data()) + 58, 0x07E0);
  bytes::PutU32(reinterpret_cast<std::uint8_t*>(p565.data()) + 62, 0x001F);
  p565 += std::string("\xFF\xFF\x00\x00", 4);
  std::string p555 = header(16, 2, 0, 0) + std::string("\x00\x00\xFF\x7F", 4);
  // 32 bits: the unused fourth byte does not matter.
  std::string p32 = header(32, 2, 0, 0) + std::string("\xFF\xFF\xFF\x00\x01\x02\x03\xFF", 8);
  // 1 bit: a depth masks do not use.
  std::string p1 = header(1, 1, 0, 8) + std::string(4, '\0');

  struct Case { const char* name; std::string file; std::vector<Rect> region; };
  const Case cases[] = {
      {"m8.bmp", p8, {{1, 0, 2, 1}, {3, 0, 4, 1}}},
      {"m565.bmp", p565, {{1, 0, 2, 1}}},
      {"m555.bmp", p555, {{0, 0, 1, 1}}},
      {"m32.bmp", p32, {{1, 0, 2, 1}}},
      {"m1.bmp", p1, {}},
      {"broken.bmp", "BM", {}},
  };
  for (const Case& c : cases) {
    TempDir::Write(dir / c.name, c.file);
    EXPECT_EQ(LoadMaskRegion(dir / c.name, 0xFFFFFF), c.region) << c.name;
  }
  // Neither a missing file nor a path that names a folder gives a region.
  EXPECT_TRUE(LoadMaskRegion(dir / "missing.bmp", 0xFFFFFF).empty());
  EXPECT_TRUE(LoadMaskRegion(dir.path() / "", 0xFFFFFF).empty());
}

}  // namespace
}  // namespace skin
