#pragma once
// A 24-bit picture: rows of blue, green, red bytes, top row first, each row padded to a multiple
// of four bytes (so a QImage can wrap the rows without copying). Every pixel operation of the
// skins works on these rows directly and clips to the picture.
#include <cstdint>

#include "skin/colour.h"
#include "skin/geometry.h"
#include "skin/pixel_buffer.h"

namespace skin {

class Bitmap {
 public:
  // Pictures larger than this are refused by the readers (memory stays bounded on bad files).
  static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;
  static constexpr int kMaxSide = 1 << 15;
  // Whether a picture of this size may be held; the readers refuse every other.
  static constexpr bool Fits(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
  }

  Bitmap() = default;
  Bitmap(int width, int height);  // black; an impossible size gives an empty picture

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  std::uint8_t* Row(int y) { return data_.Data() + std::size_t(y) * std::size_t(stride_); }
  const std::uint8_t* Row(int y) const {
    return data_.Data() + std::size_t(y) * std::size_t(stride_);
  }
  std::uint8_t* Data() { return data_.Data(); }
  const std::uint8_t* Data() const { return data_.Data(); }

  // 0x00BBGGRR; black outside the picture.
  Colour Pixel(int x, int y) const;
  void SetPixel(int x, int y, Colour c);

  void Fill(const Rect& area, Colour c);
  // Copies `area` of `src` to the same coordinates here.
  void CopySame(const Bitmap& src, const Rect& area) { CopyFrom(src, area.left, area.top, area); }
  // Copies the pixels of `src` starting at (srcX, srcY) onto `dest`.
  void CopyFrom(const Bitmap& src, int srcX, int srcY, const Rect& dest);
  // As CopyFrom from the top-left of `src`, leaving out pixels of the key colour.
  void CopyKeyed(const Bitmap& src, const Rect& dest, Colour key);
  // The part of this picture inside `area`, clipped to the picture.
  Bitmap Crop(const Rect& area) const;

  bool operator==(const Bitmap& o) const;

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  PixelBuffer data_;
};

}  // namespace skin
