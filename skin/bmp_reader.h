#pragma once
// Windows bitmap files (uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel, bit-field masks for
// 16 and 32 bits, bottom-up or top-down rows; run-length-encoded 4 and 8 bits) read without
// trusting any header field: a file whose pixels do not fit in it, a run that leaves the
// picture, or a picture larger than a Bitmap may be, is refused.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "skin/bitmap.h"

namespace skin {

// A parsed bitmap file; points into the file bytes, which must outlive it (a run-length-encoded
// one holds its decoded palette indices itself).
class BmpFile {
 public:
  static std::optional<BmpFile> Parse(std::span<const std::uint8_t> file);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bitCount_; }
  // The colour of a pixel; y counts from the top row of the picture.
  Colour Pixel(int x, int y) const;
  // The colour a pixel holding `c` reads back as in this file's pixel form: 16- and 32-bit files
  // keep only the bits of their channel masks; palette and 24-bit files keep every colour.
  Colour Quantise(Colour c) const;
  Bitmap ToBitmap() const;

 private:
  std::uint32_t Raw(int x, int y) const;
  Colour FromMasks(std::uint32_t raw) const;

  int width_ = 0;
  int height_ = 0;
  bool topDown_ = false;
  int bitCount_ = 0;
  std::uint32_t masks_[3] = {};  // red, green, blue
  std::vector<Colour> palette_;
  const std::uint8_t* pixels_ = nullptr;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> indices_;  // run-length-encoded files: one index per pixel
};

// The file's picture converted to 24 bits; nothing when it is not a readable bitmap.
std::optional<Bitmap> DecodeBmp(std::span<const std::uint8_t> file);

}  // namespace skin
