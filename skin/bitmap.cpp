/*
 * Implements the padded 24-bit picture. Pixels are read and written as blue, green, red byte
 * triples through Row. Every rectangle operation first clips to Bounds, so the parts of a
 * rectangle outside the picture are skipped and pixel accesses outside it read black or do
 * nothing.
 */
#include "skin/bitmap.h"

#include <algorithm>
#include <cstring>

namespace skin {
namespace {

// The byte order is blue, green, red, matching the row layout and the order Pixel reads back.
inline void Put(std::uint8_t* p, Colour c) {
  p[0] = std::uint8_t(Blue(c));
  p[1] = std::uint8_t(Green(c));
  p[2] = std::uint8_t(Red(c));
}

}  // namespace

Bitmap::Bitmap(int width, int height) {
  // A refused size leaves every field zero, so the picture is Empty.
  if (!Fits(width, height)) return;
  width_ = width;
  height_ = height;
  // Rows round up to four bytes: width 5 needs 15 bytes and gets stride 16, while width 4 keeps
  // 12.
  stride_ = (width * 3 + 3) & ~3;
  data_ = PixelBuffer(std::size_t(stride_) * std::size_t(height));
}

Colour Bitmap::Pixel(int x, int y) const {
  if (!Bounds().Contains(x, y)) return 0;
  const std::uint8_t* p = Row(y) + x * 3;
  return Rgb(p[2], p[1], p[0]);
}

void Bitmap::SetPixel(int x, int y, Colour c) {
  if (Bounds().Contains(x, y)) Put(Row(y) + x * 3, c);
}

void Bitmap::Fill(const Rect& area, Colour c) {
  Rect r = area.Intersect(Bounds());
  if (r.Empty()) return;
  std::uint8_t px[3];
  // The colour is packed once, then copied three bytes at a time.
  Put(px, c);
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint8_t* p = Row(y) + r.left * 3;
    for (int x = r.left; x < r.right; ++x, p += 3) std::memcpy(p, px, 3);
  }
}

void Bitmap::CopyFrom(const Bitmap& src, int srcX, int srcY, const Rect& dest) {
  // Clip the destination to both pictures, keeping source and destination aligned.
  Rect d = dest.Intersect(Bounds());
  Rect s = Rect{srcX, srcY, srcX + dest.Width(), srcY + dest.Height()};
  Rect sClip = s.Intersect(src.Bounds());
  if (d.Empty() || sClip.Empty()) return;
  // dx and dy map source to destination. For example, dest at (10, 10) taken from source (5, 0)
  // gives dx 5 and dy 10. Shifting the clipped source by them limits d to pixels that exist in
  // both pictures.
  int dx = dest.left - srcX, dy = dest.top - srcY;
  d = d.Intersect(sClip.Offset(dx, dy));
  if (d.Empty()) return;
  std::size_t bytes = std::size_t(d.Width()) * 3;
  for (int y = d.top; y < d.bottom; ++y)
    std::memmove(Row(y) + d.left * 3, src.Row(y - dy) + (d.left - dx) * 3, bytes);
}

void Bitmap::CopyKeyed(const Bitmap& src, const Rect& dest, Colour key) {
  // d is clipped to this picture and to src placed at dest's top-left corner.
  Rect d = dest.Intersect(Bounds()).Intersect(src.Bounds().Offset(dest.left, dest.top));
  for (int y = d.top; y < d.bottom; ++y)
    for (int x = d.left; x < d.right; ++x) {
      Colour c = src.Pixel(x - dest.left, y - dest.top);
      // The key is compared against the full Colour value that Pixel returns.
      if (c != key) Put(Row(y) + x * 3, c);
    }
}

Bitmap Bitmap::Crop(const Rect& area) const {
  Rect r = area.Intersect(Bounds());
  // An area outside the picture gives a 0-by-0 size, which Bitmap refuses, so an empty picture
  // comes back without any copy.
  Bitmap out(r.Width(), r.Height());
  if (!out.Empty()) out.CopyFrom(*this, r.left, r.top, out.Bounds());
  return out;
}

bool Bitmap::operator==(const Bitmap& o) const {
  if (width_ != o.width_ || height_ != o.height_) return false;
  for (int y = 0; y < height_; ++y)
    if (std::memcmp(Row(y), o.Row(y), std::size_t(width_) * 3) != 0) return false;
  return true;
}

}  // namespace skin
