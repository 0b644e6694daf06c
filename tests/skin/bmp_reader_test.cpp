/*
 * Checks the bitmap decoder against files built byte by byte for every depth, bit-field and
 * run-length mode, and checks that it refuses broken files and runs that leave the picture. It
 * compares run-length decoding with reference PPM files and checks JPEG handling on files written
 * with libjpeg. It also checks that JpegSize and SamplePicture agree with what DecodeJpeg and
 * LoadPicture produce. BmpFileBytes builds the test files, and Pixels flattens a decoded picture
 * top row first, giving an empty vector when the decoder refuses the file.
 */
#include "skin/bmp_reader.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <jpeglib.h>

#include "common/bytes.h"
#include "skin/jpeg_reader.h"
#include "skin/picture_loader.h"
#include "tests/skin/skin_test_support.h"

namespace skin {
namespace {

// A bitmap file with a 40-byte info header; `table` holds palette entries (0x00RRGGBB as stored,
// blue first) or the three bit-field masks, each written as 4 little-endian bytes.
std::vector<std::uint8_t> BmpFileBytes(int bitCount, int w, int h, std::uint32_t compression,
                                       const std::vector<std::uint32_t>& table,
                                       const std::vector<std::uint8_t>& pixels,
                                       std::uint32_t colorsUsed = 0) {
  // A 14-byte file header plus a 40-byte info header is 54 bytes, and the table follows. With two
  // palette entries, for example, the pixels start at 54 + 8 = 62. Fields left unset stay zero.
  const std::uint32_t offset = 54 + 4 * std::uint32_t(table.size());
  std::vector<std::uint8_t> f(offset);
  f[0] = 'B', f[1] = 'M';
  bytes::PutU32(&f[2], offset + std::uint32_t(pixels.size()));
  bytes::PutU32(&f[10], offset);
  bytes::PutU32(&f[14], 40);
  bytes::PutU32(&f[18], std::uint32_t(w));
  // A negative height keeps its two's-complement bits, so -2 is stored as 0xFFFFFFFE and marks a
  // top-down file.
  bytes::PutU32(&f[22], std::uint32_t(h));
  bytes::PutU16(&f[26], 1);
  bytes::PutU16(&f[28], std::uint16_t(bitCount));
  bytes::PutU32(&f[30], compression);
  bytes::PutU32(&f[46], colorsUsed);
  for (std::size_t i = 0; i < table.size(); ++i) bytes::PutU32(&f[54 + 4 * i], table[i]);
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

std::vector<Colour> Pixels(const std::vector<std::uint8_t>& file) {
  auto b = DecodeBmp(file);
  if (!b) return {};
  std::vector<Colour> out;
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x) out.push_back(b->Pixel(x, y));
  return out;
}

// 0x00302010 is stored as bytes 10 20 30 00 (blue, green, red), which decodes to red 0x30, green
// 0x20, blue 0x10.
constexpr Colour kA = Rgb(0x30, 0x20, 0x10);  // palette entry 0x00302010
constexpr Colour kB = Rgb(0xC0, 0xB0, 0xA0);  // palette entry 0x00C0B0A0

TEST(BmpReader, ReadsEveryDepthTopRowFirst) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::vector<Colour> expected;  // rows from the top
  };
  // Trace of the 1-bit case: rows are padded to four bytes and stored bottom first. 0xA0 gives
  // bits 1,0,1, the bottom row kB kA kB. 0x60 gives bits 0,1,1, the top row kA kB kB. In the 4-bit
  // case, 0x20 0x10 gives indices 2, 0, 1. In the 24-bit case, six pixel bytes per row are padded
  // to eight and read blue first.
  const Case cases[] = {
      {"1 bit, bottom-up 3x2",
       BmpFileBytes(1, 3, 2, 0, {0x302010, 0xC0B0A0}, {0xA0, 0, 0, 0, 0x60, 0, 0, 0}),
       {kA, kB, kB, kB, kA, kB}},
      {"4 bit, three palette entries",
       BmpFileBytes(4, 3, 1, 0, {0x302010, 0xC0B0A0, 0x0000FF}, {0x20, 0x10, 0, 0}, 3),
       {Rgb(0, 0, 0xFF), kA, kB}},
      {"8 bit, top-down",
       BmpFileBytes(8, 2, -2, 0, {0x302010, 0xC0B0A0}, {1, 0, 0, 0, 0, 1, 0, 0}),
       {kB, kA, kA, kB}},
      {"8 bit, index past the palette reads black",
       BmpFileBytes(8, 1, 1, 0, {0x302010}, {7, 0, 0, 0}, 1), {0}},
      {"16 bit 5-5-5", BmpFileBytes(16, 2, 1, 0, {}, {0xFF, 0x7F, 0x1F, 0x00}),
       {Rgb(255, 255, 255), Rgb(0, 0, 255)}},
      {"16 bit 5-6-5 bit fields",
       BmpFileBytes(16, 2, 1, 3, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07}),
       {Rgb(255, 0, 0), Rgb(0, 255, 0)}},
      {"24 bit, rows padded to four bytes",
       BmpFileBytes(24, 2, 2, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}),
       {Rgb(9, 8, 7), Rgb(12, 11, 10), Rgb(3, 2, 1), Rgb(6, 5, 4)}},
      {"32 bit, fourth byte ignored", BmpFileBytes(32, 1, 1, 0, {}, {0x11, 0x22, 0x33, 0xFF}),
       {Rgb(0x33, 0x22, 0x11)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixels(c.file), c.expected) << c.what;
}

TEST(BmpReader, RefusesBrokenOrUnsupportedFiles) {
  // Two rows of 2 * 3 = 6 bytes, each padded to 8, need the 16 pixel bytes given here.
  auto good = BmpFileBytes(24, 2, 2, 0, {}, std::vector<std::uint8_t>(16));
  ASSERT_TRUE(DecodeBmp(good));
  auto badMagic = good;
  badMagic[0] = 'X';
  auto truncated = good;
  truncated.resize(good.size() - 1);
  auto offsetPastEnd = good;
  // A pixel offset near 2^32 points far past the end of the file.
  bytes::PutU32(&offsetPastEnd[10], 0xFFFFFFF0u);
  auto headerPastEnd = good;
  bytes::PutU32(&headerPastEnd[14], 0x7FFFFFFF);
  auto masksPastEnd = BmpFileBytes(16, 1, 1, 3, {}, {0, 0, 0, 0});
  bytes::PutU32(&masksPastEnd[14], 44);  // a longer header whose masks would lie past the end
  const std::vector<std::uint8_t> bad[] = {
      masksPastEnd,
      {},
      badMagic,
      truncated,
      offsetPastEnd,
      headerPastEnd,
      BmpFileBytes(24, 0, 2, 0, {}, {}),
      BmpFileBytes(4, 2, 2, 1, {0}, {0, 1}),  // 8-bit run-length coding in a 4-bit file
      BmpFileBytes(2, 2, 2, 0, {0}, std::vector<std::uint8_t>(8)),  // no such depth
      BmpFileBytes(24, Bitmap::kMaxSide + 1, 1, 0, {}, std::vector<std::uint8_t>(100)),
      BmpFileBytes(8, 2, 2, 0, {}, std::vector<std::uint8_t>(8)),  // palette missing
  };
  // The index printed on failure identifies which bad file was accepted.
  for (std::size_t i = 0; i < std::size(bad); ++i) EXPECT_FALSE(DecodeBmp(bad[i])) << i;
}

// Run-length-encoded files, as image editors save palette pictures. The files in
// tests/skin/pictures come with the pixels ImageMagick reads from them (binary PPM): "rle8" is
// ImageMagick's own RLE8 output (which codes each row with its padding); the "jumps" files are hand-made RLE8 and RLE4 codes with literal
// runs (odd lengths, padded), end-of-line and jump codes, so that skipped pixels take palette
// entry 0.
std::vector<Colour> PpmPixels(const std::string& text, int& w, int& h) {
  // Reads the P6 header. The single get() consumes the one whitespace byte after the maximum
  // value, and binary RGB triples follow. Anything but P6 with maximum 255, or too few bytes,
  // gives an empty result.
  std::istringstream in(text);
  std::string magic;
  int max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  std::vector<Colour> out;
  if (magic != "P6" || max != 255) return out;
  for (int i = 0; i < w * h; ++i) {
    const int r = in.get(), g = in.get(), b = in.get();
    if (!in) return {};
    out.push_back(Rgb(r, g, b));
  }
  return out;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file gives an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BmpReader, ReadsRunLengthFilesAsImageMagickDoes) {
  const std::filesystem::path folder = ZENTAK_SKIN_TEST_PICTURES;
  for (const char* name : {"rle8", "rle8_jumps", "rle4_jumps"}) {
    const std::string file = ReadFile(folder / (std::string(name) + ".bmp"));
    int w = 0, h = 0;
    const std::vector<Colour> expected =
        PpmPixels(ReadFile(folder / (std::string(name) + ".ppm")), w, h);
    // An empty reference would mean a missing or unreadable PPM, which must not pass as a match.
    ASSERT_FALSE(expected.empty()) << name;
    auto picture = DecodeBmp(std::vector<std::uint8_t>(file.begin(), file.end()));
    ASSERT_TRUE(picture) << name;
    ASSERT_EQ(picture->Width(), w) << name;
    ASSERT_EQ(picture->Height(), h) << name;
    std::vector<Colour> seen;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) seen.push_back(picture->Pixel(x, y));
    EXPECT_EQ(seen, expected) << name;
  }
}

TEST(BmpReader, ReadsRunLengthCodesByHand) {
  const std::vector<std::uint32_t> palette = {0x302010, 0xC0B0A0, 0x0000FF};
  constexpr Colour kC = Rgb(0, 0, 0xFF);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::vector<Colour> expected;  // rows from the top
  };
  // Trace of the first case: 3,1 paints three kB on the bottom row, and 0,0 ends the line. 0,3
  // starts a literal run 2,0,1 (kC kA kB), padded with one zero to an even length. 0,1 ends the
  // bitmap. In the jump case, 0,2,2,1 moves two right and one up, to the top row at x = 2. The
  // single kC is drawn there, and every pixel never drawn keeps entry 0.
  const Case cases[] = {
      {"RLE8: a run, end of line, a literal run padded, end of bitmap",
       BmpFileBytes(8, 3, 2, 1, palette, {3, 1, 0, 0, 0, 3, 2, 0, 1, 0, 0, 1}),
       {kC, kA, kB, kB, kB, kB}},
      {"RLE4: a run alternates its two nibbles",
       BmpFileBytes(4, 5, 1, 2, palette, {5, 0x12, 0, 1}), {kB, kC, kB, kC, kB}},
      {"RLE4: a literal run of three takes two bytes, no padding",
       BmpFileBytes(4, 3, 1, 2, palette, {0, 3, 0x21, 0x20, 0, 1}), {kC, kB, kC}},
      {"RLE8: a jump leaves skipped pixels at entry 0",
       BmpFileBytes(8, 3, 2, 1, palette, {0, 2, 2, 1, 1, 2, 0, 1}), {kA, kA, kC, kA, kA, kA}},
      {"RLE8: data ending without end of bitmap keeps what it drew",
       BmpFileBytes(8, 2, 1, 1, palette, {2, 1}), {kB, kB}},
      {"RLE8: pixels coded into the row's padding are dropped",
       BmpFileBytes(8, 2, 2, 1, palette, {4, 1, 0, 0, 1, 2, 0, 1}), {kC, kA, kB, kB}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixels(c.file), c.expected) << c.what;
}

TEST(BmpReader, RefusesRunsThatLeaveThePicture) {
  const std::vector<std::uint32_t> palette = {0x302010, 0xC0B0A0};
  const struct {
    const char* what;
    std::vector<std::uint8_t> file;
  } bad[] = {
      // A row of two pixels is four wide with its padding (RLE4: eight).
      {"run past the padded row", BmpFileBytes(8, 2, 2, 1, palette, {5, 1, 0, 1})},
      {"two runs past the padded row", BmpFileBytes(8, 2, 2, 1, palette, {3, 1, 2, 1, 0, 1})},
      {"RLE4 run past the padded row", BmpFileBytes(4, 2, 1, 2, palette, {9, 0x11, 0, 1})},
      {"literal run past the padded row",
       BmpFileBytes(8, 2, 1, 1, palette, {0, 5, 1, 1, 1, 1, 1, 0})},
      {"run after the last row", BmpFileBytes(8, 2, 1, 1, palette, {0, 0, 1, 1, 0, 1})},
      {"jump past the padded row", BmpFileBytes(8, 2, 2, 1, palette, {0, 2, 5, 0, 0, 1})},
      {"jump past the top", BmpFileBytes(8, 2, 2, 1, palette, {0, 2, 0, 3, 0, 1})},
      {"jump cut off", BmpFileBytes(8, 2, 2, 1, palette, {0, 2, 1})},
      {"literal run cut off", BmpFileBytes(8, 4, 1, 1, palette, {0, 4, 1, 1})},
      {"top-down rows", BmpFileBytes(8, 2, -1, 1, palette, {2, 1, 0, 1})},
  };
  for (const auto& b : bad) EXPECT_FALSE(DecodeBmp(b.file)) << b.what;
}

// A JPEG of a solid colour, written with libjpeg.
std::string SolidJpeg(int w, int h, int r, int g, int b) {
  // Quality 100 keeps a solid colour within a few levels, which the tolerance of 3 below allows
  // for. jpeg_mem_dest allocates the output buffer. It is copied into the string and then released
  // with free().
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = JDIMENSION(w);
  info.image_height = JDIMENSION(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(std::size_t(w) * 3);
  // Every row is identical, so one buffer serves as each scanline in turn.
  for (int x = 0; x < w; ++x) row[3 * x] = std::uint8_t(r), row[3 * x + 1] = std::uint8_t(g), row[3 * x + 2] = std::uint8_t(b);
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string data(reinterpret_cast<char*>(out), size);
  free(out);
  return data;
}

// Only lower-case ".jpg" and ".jpeg" choose the JPEG decoder. "a.JPG" goes to the bitmap decoder
// and is refused. A JPEG cut to 40 bytes, a missing file and an empty file name all give nothing.
TEST(PictureLoader, ChoosesTheDecoderByExactExtension) {
  TempDir dir;
  const std::string jpeg = SolidJpeg(8, 4, 200, 100, 50);
  TempDir::Write(dir / "a.jpg", jpeg);
  TempDir::Write(dir / "a.jpeg", jpeg);
  TempDir::Write(dir / "a.JPG", jpeg);  // upper case is read as a bitmap, which it is not
  TempDir::Write(dir / "a.bmp", test::Bmp24(test::Solid(3, 2, Rgb(1, 2, 3))));
  TempDir::Write(dir / "broken.jpg", jpeg.substr(0, 40));

  for (const char* name : {"a.jpg", "a.jpeg"}) {
    auto p = LoadPicture(dir / name);
    ASSERT_TRUE(p) << name;
    EXPECT_EQ(p->Width(), 8);
    EXPECT_EQ(p->Height(), 4);
    Colour c = p->Pixel(3, 2);
    EXPECT_NEAR(Red(c), 200, 3);
    EXPECT_NEAR(Green(c), 100, 3);
    EXPECT_NEAR(Blue(c), 50, 3);
  }
  EXPECT_FALSE(LoadPicture(dir / "a.JPG"));
  EXPECT_FALSE(LoadPicture(dir / "broken.jpg"));
  EXPECT_FALSE(LoadPicture(dir / "missing.bmp"));
  EXPECT_FALSE(LoadPicture(dir.path() / ""));
  auto bmp = LoadPicture(dir / "a.bmp");
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->Pixel(2, 1), Rgb(1, 2, 3));
}

// The size a skin made out of sight is placed at comes from the JPEG's markers, walked without
// libjpeg: it must take what libjpeg's decoder takes, at the same size, and refuse what it
// refuses. The files are one written by libjpeg, changed where each case says.
TEST(JpegSize, ReadsTheFrameSizeWhereTheDecoderDoes) {
  const std::string real = SolidJpeg(8, 4, 200, 100, 50);
  // Offsets of the frame header marker and the scan marker in libjpeg's output. Each case edits
  // relative to these two.
  const std::size_t sof = real.find("\xFF\xC0"), sos = real.find("\xFF\xDA");
  ASSERT_LT(sof, sos);
  ASSERT_NE(sos, std::string::npos);
  auto changed = [&](std::size_t at, std::string bytes) {
    // Each case edits a fresh copy of `real`, so the cases do not affect one another.
    return std::string(real).replace(at, bytes.size(), bytes);
  };
  auto inserted = [&](std::size_t at, std::string bytes) {
    return std::string(real).insert(at, bytes);
  };
  // An application segment whose data looks like the frame header of a 99x99 picture.
  const std::string decoy("\xFF\xE1\x00\x0D\xFF\xC0\x00\x11\x08\x00\x63\x00\x63\x03\x01", 15);
  const struct {
    const char* what;
    std::string file;
    std::optional<Size> size;
  } cases[] = {
      {"as written", real, Size{8, 4}},
      {"frame header inside an application segment", inserted(2, decoy), Size{8, 4}},
      {"fill bytes before the frame", inserted(sof, "\xFF\xFF"), Size{8, 4}},
      {"stray bytes before the frame", inserted(sof, std::string("\x00\x12", 2)), Size{8, 4}},
      {"ends after the frame", real.substr(0, sos), std::nullopt},
      {"ends inside the frame", real.substr(0, sof + 6), std::nullopt},
      {"no start of image", changed(1, "\xD9"), std::nullopt},
      {"12-bit precision", changed(sof + 4, "\x0C"), std::nullopt},
      {"lossless frame", changed(sof + 1, "\xC3"), std::nullopt},
      {"height 0", changed(sof + 5, std::string(2, '\0')), std::nullopt},
      {"frame length off by one", changed(sof + 2, std::string("\x00\x12", 2)), std::nullopt},
      {"segment longer than the file", changed(4, "\xFF\xF0"), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size());
    const std::optional<Size> size = JpegSize(bytes);
    // Success or failure must match for JpegSize and the full decoder, and a successful decode
    // must have the size JpegSize reports.
    ASSERT_EQ(bool(size), bool(c.size));
    const std::optional<Bitmap> decoded = DecodeJpeg(bytes);
    ASSERT_EQ(bool(decoded), bool(c.size));
    if (!size) continue;
    EXPECT_EQ(*size, *c.size);
    EXPECT_EQ((Size{decoded->Width(), decoded->Height()}), *c.size);
  }
}

// A skin made out of sight only measures its "Normal" and reads the pixels at its controls'
// centres: what it reads must be what the decoded picture holds, for every file LoadPicture
// reads, and nothing where LoadPicture gives nothing.
TEST(PictureLoader, SamplesAFileAsTheDecodedPictureReadsIt) {
  TempDir dir;
  const std::filesystem::path pictures = ZENTAK_SKIN_TEST_PICTURES;
  std::filesystem::copy_file(pictures / "rle8_jumps.bmp", dir / "rle8.bmp");
  std::filesystem::copy_file(pictures / "rle4_jumps.bmp", dir / "rle4.bmp");
  auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
    TempDir::Write(dir / name, std::string(bytes.begin(), bytes.end()));
  };
  write("bits1.bmp", BmpFileBytes(1, 3, 2, 0, {0x302010, 0xC0B0A0}, {0xA0, 0, 0, 0, 0x60, 0, 0, 0}));
  write("bits16.bmp",
        BmpFileBytes(16, 2, 1, 3, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07}));
  write("topdown8.bmp", BmpFileBytes(8, 2, -2, 0, {0x302010, 0xC0B0A0}, {1, 0, 0, 0, 0, 1, 0, 0}));
  write("bits32.bmp", BmpFileBytes(32, 1, 1, 0, {}, {0x11, 0x22, 0x33, 0xFF}));
  // x * 30, y * 50 and x * y stay within 0-255 for 7x5, and every pixel differs from its
  // neighbours, so a wrong coordinate shows up.
  Bitmap gradient(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) gradient.SetPixel(x, y, Rgb(x * 30, y * 50, x * y));
  TempDir::Write(dir / "a.bmp", test::Bmp24(gradient));
  TempDir::Write(dir / "a.jpg", SolidJpeg(8, 4, 200, 100, 50));
  // These two are files the decoder refuses in RefusesBrokenOrUnsupportedFiles, so sampling must
  // refuse them too.
  write("wide.bmp", BmpFileBytes(24, Bitmap::kMaxSide + 1, 1, 0, {}, std::vector<std::uint8_t>(100)));
  write("broken.bmp", BmpFileBytes(8, 2, 2, 0, {}, std::vector<std::uint8_t>(8)));
  TempDir::Write(dir / "broken.jpg", SolidJpeg(8, 4, 200, 100, 50).substr(0, 40));
  const Point points[] = {{0, 0}, {1, 0}, {0, 1}, {2, 1}, {6, 4}, {3, 2}, {-1, 0}, {0, 99}};

  for (const char* name : {"rle8.bmp", "rle4.bmp", "bits1.bmp", "bits16.bmp", "topdown8.bmp",
                           "bits32.bmp", "a.bmp", "a.jpg", "wide.bmp", "broken.bmp",
                           "broken.jpg", "missing.bmp"}) {
    SCOPED_TRACE(name);
    const std::optional<Bitmap> picture = LoadPicture(dir / name);
    const std::optional<PictureSample> sample = SamplePicture(dir / name, points);
    const std::optional<PictureSample> measured = SamplePicture(dir / name, {});
    ASSERT_EQ(bool(sample), bool(picture));
    ASSERT_EQ(bool(measured), bool(picture));
    if (!picture) continue;
    EXPECT_EQ(sample->size, (Size{picture->Width(), picture->Height()}));
    EXPECT_EQ(measured->size, sample->size);
    EXPECT_TRUE(measured->colours.empty());
    std::vector<Colour> expected;
    for (const Point& p : points) expected.push_back(picture->Pixel(p.x, p.y));
    EXPECT_EQ(sample->colours, expected);
  }
}

}  // namespace
}  // namespace skin
