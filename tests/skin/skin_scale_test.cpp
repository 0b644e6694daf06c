// Skins on high-density screens: pictures at the screen's device-pixel ratio (the skin set's 2x
// files, or resampled), rectangles mapped to device pixels edge to edge, and a skin drawn at
// another ratio that still lays out, hit-tests and reads back in skin pixels.
#include <png.h>

#include <gtest/gtest.h>

#include "skin/picture_loader.h"
#include "skin/picture_scale.h"
#include "skin/png_reader.h"
#include "tests/skin/skin_test_support.h"

namespace skin {
namespace {

using test::Bmp24;
using test::Solid;

std::string Png(const Bitmap& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.Width());
  image.height = png_uint_32(picture.Height());
  image.format = PNG_FORMAT_BGR;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, picture.Data(),
                                        picture.Stride(), nullptr));
  std::string file(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, picture.Data(),
                                        picture.Stride(), nullptr));
  file.resize(size);
  return file;
}

TEST(PictureScale, RectanglesShareTheirDeviceEdges) {
  struct Case {
    double scale;
    Rect skin, device;
  } cases[] = {
      {1, {3, 5, 17, 9}, {3, 5, 17, 9}},
      {2, {3, 5, 17, 9}, {6, 10, 34, 18}},
      {1.5, {3, 5, 17, 9}, {5, 8, 26, 14}},  // 4.5 and 7.5 round away from zero
      {1.25, {0, 0, 3, 1}, {0, 0, 4, 1}},
      {1.25, {3, 0, 7, 1}, {4, 0, 9, 1}},  // starts where the one before ends
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeviceRect(c.skin, c.scale), c.device) << c.scale;
}

TEST(PictureScale, ResamplingKeepsFlatColoursAndNearestKeepsKeyColours) {
  Bitmap two(2, 1);
  two.SetPixel(0, 0, Rgb(255, 0, 0));
  two.SetPixel(1, 0, Rgb(0, 0, 255));
  Bitmap nearest = Resampled(two, 4, 2, Resample::kNearest);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(nearest.Pixel(x, y), x < 2 ? Rgb(255, 0, 0) : Rgb(0, 0, 255));
  Bitmap smooth = Resampled(two, 4, 1, Resample::kSmooth);
  EXPECT_EQ(smooth.Pixel(0, 0), Rgb(255, 0, 0));
  EXPECT_NE(smooth.Pixel(1, 0), Rgb(255, 0, 0)) << "blended across the edge";
  for (double scale : {1.25, 1.5, 2.0}) {
    Bitmap flat = Solid(33, 7, Rgb(12, 200, 99));
    Bitmap scaled = Resampled(flat, DeviceLength(33, scale), DeviceLength(7, scale), Resample::kSmooth);
    EXPECT_EQ(scaled, Solid(DeviceLength(33, scale), DeviceLength(7, scale), Rgb(12, 200, 99)));
  }
  EXPECT_TRUE(Resampled(two, 0, 3, Resample::kSmooth).Empty());
  EXPECT_TRUE(Resampled(two, Bitmap::kMaxSide, Bitmap::kMaxSide, Resample::kSmooth).Empty())
      << "no picture larger than a bitmap may be";
}

TEST(PictureScale, TakesTheTwiceSizeFileElseTheOwnResampled) {
  TempDir dir;
  TempDir::Write(dir / "a.bmp", Bmp24(Solid(10, 6, Rgb(255, 0, 0))));
  TempDir::Write(dir / "a@2x.png", Png(Solid(20, 12, Rgb(0, 0, 255))));
  TempDir::Write(dir / "b.bmp", Bmp24(Solid(10, 6, Rgb(0, 255, 0))));
  TempDir::Write(dir / "c@2x.png", "\x89PNG\r\n\x1a\n broken");
  TempDir::Write(dir / "c.bmp", Bmp24(Solid(10, 6, Rgb(9, 9, 9))));
  EXPECT_EQ(DoubleSizeFile(dir / "a.bmp"), dir / "a@2x.png");
  struct Case {
    const char* file;
    double scale;
    std::optional<Bitmap> expected;
  } cases[] = {
      {"a.bmp", 1, Solid(10, 6, Rgb(255, 0, 0))},
      {"a.bmp", 2, Solid(20, 12, Rgb(0, 0, 255))},    // the 2x file
      {"a.bmp", 1.5, Solid(15, 9, Rgb(0, 0, 255))},   // the 2x file, resampled
      {"a.bmp", 1.25, Solid(13, 8, Rgb(0, 0, 255))},
      {"b.bmp", 2, Solid(20, 12, Rgb(0, 255, 0))},    // no 2x file: its own resampled
      {"c.bmp", 2, Solid(20, 12, Rgb(9, 9, 9))},      // a 2x file that does not load
      {"none.bmp", 2, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Bitmap> p = LoadPictureAt(dir / c.file, c.scale);
    EXPECT_EQ(p.has_value(), c.expected.has_value()) << c.file << " " << c.scale;
    if (p && c.expected) {
      EXPECT_EQ(*p, *c.expected) << c.file << " " << c.scale;
    }
  }
}

TEST(PngReader, ReadsWhatLibpngWritesAndRefusesDamage) {
  Bitmap picture = test::StatePicture(test::kOver, 33, 7);  // odd width: padded rows
  const std::string file = Png(picture);
  auto bytes = [](const std::string& s) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  std::optional<Bitmap> read = DecodePng(bytes(file));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, picture);
  EXPECT_FALSE(DecodePng(bytes(file.substr(0, file.size() / 2)))) << "cut short";
  std::string wide = file;
  wide[16] = char(0x7f);  // width far beyond a bitmap's limit (and a wrong header checksum)
  EXPECT_FALSE(DecodePng(bytes(wide)));
  EXPECT_FALSE(DecodePng({}));
}

class SkinScaleTest : public test::SkinFixture {
 protected:
  // Captions, a toggle, a disabled and a hidden control, hover, a replaced picture and a slider.
  static void DrawEverything(TSkin& s, const std::filesystem::path& folder) {
    s.SetCaption("A", u"First");
    s.MakeToggle({"A", "B"}, 0);
    s.SetChecked("B", true);
    s.SetEnabled("C", false);
    s.SetVisible("D", false);
    s.ReplaceButtonImages("E", folder, "e.bmp", "", "", "", false);
    s.MakeSlider("S", 0, 10, 4, false, false, false, {});
    s.MousePass(15, 15, false, true);
  }
};

TEST_F(SkinScaleTest, DrawsTheScreenAtItsRatioAndStillReadsBackInSkinPixels) {
  Build({"A, 10,10,30,20", "B, 50,10,30,20", "C, 10,40,30,20", "D, 50,40,30,20",
         "E, 90,10,20,20", "S, 10,62,100,10"});
  TempDir::Write(dir / "e.bmp", Bmp24(Solid(20, 20, Rgb(1, 2, 3))));
  // "Over" has a 2x file of its own colour; the others are resampled.
  TempDir::Write(dir / "over@2x.png", Png(Solid(240, 160, Rgb(7, 77, 177))));
  auto twinHost = std::make_shared<test::FakeHost>();
  auto twin = TSkin::Create(dir.path(), "skin_test.ini", {twinHost, &text, &pump, "Sans", 1}, {});
  ASSERT_TRUE(twin);
  DrawEverything(*twin, dir.path());

  skin->SetScale(2);
  DrawEverything(*skin, dir.path());
  const Bitmap& screen = skin->ScreenComposite();
  EXPECT_EQ(screen.Width(), 240);
  EXPECT_EQ(screen.Height(), 160);
  EXPECT_EQ(host->shown, &screen) << "the host shows the screen's composite";
  EXPECT_EQ(skin->SkinSize(), (Size{120, 80}));
  // A hovered outside its caption: the 2x "Over" file, device pixel for device pixel.
  EXPECT_EQ(screen.Pixel(2 * 11, 2 * 11), Rgb(7, 77, 177));
  EXPECT_EQ(screen.Pixel(2 * 40 - 1, 2 * 30 - 1), Rgb(7, 77, 177));
  // The replaced picture, resampled, and the caption's blocks in device pixels.
  EXPECT_EQ(screen.Pixel(2 * 95, 2 * 15), Rgb(1, 2, 3));
  EXPECT_EQ(skin->ShownPixel(95, 15), Rgb(1, 2, 3));
  ASSERT_FALSE(text.calls.empty());
  // The skin-pixel composite is what a skin at a ratio of 1 shows after the same drawing.
  EXPECT_EQ(skin->Composite(), twin->Composite());

  // Clicks stay in skin pixels.
  Click(60, 20);
  Click(20, 20);
  EXPECT_EQ(clicks, (std::vector<std::string>{"A"})) << "B was checked already";
  twin->MousePass(20, 20, false, true);
  twin->MousePass(20, 20, true, true);
  twin->MousePass(20, 20, false, true);

  // Back on a screen of ratio 1 the host shows the skin-pixel composite, drawn as the twin's.
  skin->SetScale(1);
  EXPECT_EQ(host->shown, &skin->Composite());
  EXPECT_EQ(skin->Composite(), twin->Composite());
  // And on to 1.5: the screen is drawn again for it.
  skin->SetScale(1.5);
  EXPECT_EQ(skin->ScreenComposite().Width(), 180);
  EXPECT_EQ(skin->ShownPixel(95, 15), Rgb(1, 2, 3));
}

TEST_F(SkinScaleTest, OutOfSightAtAnotherRatioHoldsNoPicture) {
  Build({"A, 10,10,30,20"});
  skin->SetScale(2);
  skin->SetCaption("A", u"Caption");
  const Bitmap before = skin->ScreenComposite();
  EXPECT_GT(TSkin::HeldPictures(), 0);
  skin->SetSight(TSkin::Sight::kOutOfSight);
  pump.Advance(TSkin::kReleaseDelayMs);
  EXPECT_EQ(TSkin::HeldPictures(), 0);
  skin->SetSight(TSkin::Sight::kInSight);
  EXPECT_EQ(skin->ScreenComposite(), before) << "comes back pixel for pixel";
}

}  // namespace
}  // namespace skin
