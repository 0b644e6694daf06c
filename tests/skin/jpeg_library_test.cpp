// A binary of its own, linked without libjpeg: whether the library is mapped shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "skin/colour.h"
#include "skin/picture_loader.h"

namespace {

bool JpegLibraryMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("/libjpeg") != std::string::npos) return true;
  return false;
}

// Within what the encoder's rounding leaves of a colour.
void ExpectNear(skin::Colour colour, int red, int green, int blue) {
  EXPECT_NEAR(skin::Red(colour), red, 6) << std::hex << colour;
  EXPECT_NEAR(skin::Green(colour), green, 6) << std::hex << colour;
  EXPECT_NEAR(skin::Blue(colour), blue, 6) << std::hex << colour;
}

TEST(JpegLibrary, LoadedOnlyWhileAPictureDecodes) {
  const std::filesystem::path pictures = ZENTAK_SKIN_TEST_PICTURES;
  ASSERT_FALSE(JpegLibraryMapped());

  // Two halves, red and blue, written by an image editor.
  const auto picture = skin::LoadPicture(pictures / "two_colours.jpg");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->Width(), 16);
  EXPECT_EQ(picture->Height(), 16);
  ExpectNear(picture->Pixel(2, 8), 224, 32, 17);
  ExpectNear(picture->Pixel(13, 8), 16, 48, 208);
  EXPECT_FALSE(JpegLibraryMapped());

  // A file libjpeg gives up on leaves through its error exit, and lets the library go too.
  const std::filesystem::path broken = testing::TempDir() + "broken.jpg";
  {
    std::FILE* out = std::fopen(broken.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const unsigned char header[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x03, 0x08};
    std::fwrite(header, 1, sizeof header, out);
    std::fclose(out);
  }
  EXPECT_FALSE(skin::LoadPicture(broken).has_value());
  std::filesystem::remove(broken);
  EXPECT_FALSE(JpegLibraryMapped());
}

}  // namespace
