#include "skin/bmp_reader.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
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
  const std::uint32_t offset = 54 + 4 * std::uint32_t(table.size());
  std::vector<std::uint8_t> f(offset);
  f[0] = 'B', f[1] = 'M';
  bytes::PutU32(&f[2], offset + std::uint32_t(pixels.size()));
  bytes::PutU32(&f[10], offset);
  bytes::PutU32(&f[14], 40);
  bytes::PutU32(&f[18], std::uint32_t(w));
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

constexpr Colour kA = Rgb(0x30, 0x20, 0x10);  // palette entry 0x00302010
constexpr Colour kB = Rgb(0xC0, 0xB0, 0xA0);  // palette entry 0x00C0B0A0

TEST(BmpReader, ReadsEveryDepthTopRowFirst) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::vector<Colour> expected;  // rows from the top
  };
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
  auto good = BmpFileBytes(24, 2, 2, 0, {}, std::vector<std::uint8_t>(16));
  ASSERT_TRUE(DecodeBmp(good));
  auto badMagic = good;
  badMagic[0] = 'X';
  auto truncated = good;
  truncated.resize(good.size() - 1);
  auto offsetPastEnd = good;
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
      BmpFileBytes(8, 2, 2, 1, {0}, std::vector<std::uint8_t>(8)),  // run-length coded
      BmpFileBytes(2, 2, 2, 0, {0}, std::vector<std::uint8_t>(8)),  // no such depth
      BmpFileBytes(24, Bitmap::kMaxSide + 1, 1, 0, {}, std::vector<std::uint8_t>(100)),
      BmpFileBytes(8, 2, 2, 0, {}, std::vector<std::uint8_t>(8)),  // palette missing
  };
  for (std::size_t i = 0; i < std::size(bad); ++i) EXPECT_FALSE(DecodeBmp(bad[i])) << i;
}

// A JPEG of a solid colour, written with libjpeg.
std::string SolidJpeg(int w, int h, int r, int g, int b) {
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

}  // namespace
}  // namespace skin
