/*
 * Turns a mask bitmap into one-pixel-high rectangles, one for each run of non-key pixels in a row;
 * LoadMaskRegion maps and parses the file and hands on only 8, 16, 24 or 32-bit masks.
 */
#include "skin/mask_region.h"

#include <span>

#include "common/mapped_file.h"

namespace skin {

std::vector<Rect> RegionFromMask(const BmpFile& mask, Colour key) {
  std::vector<Rect> rects;
  // The key is put into the file's pixel form once, before the scan, so each pixel compares
  // directly.
  Colour k = mask.Quantise(key);
  for (int y = 0; y < mask.Height(); ++y) {
    int runStart = -1;
    for (int x = 0; x < mask.Width(); ++x) {
      bool inside = mask.Pixel(x, y) != k;
      if (inside && runStart < 0) runStart = x;
      if (!inside && runStart >= 0) {
        rects.push_back({runStart, y, x, y + 1});
        runStart = -1;
      }
    }
    // A run that reaches the right edge keeps the last column.
    if (runStart >= 0) rects.push_back({runStart, y, mask.Width(), y + 1});
  }
  return rects;
}

std::vector<Rect> LoadMaskRegion(const std::filesystem::path& file, Colour key) {
  if (!file.has_filename()) return {};
  const std::optional<MappedFile> mapped = MappedFile::Open(file);
  auto mask = mapped ? BmpFile::Parse(mapped->Bytes()) : std::nullopt;
  if (!mask) return {};
  switch (mask->BitCount()) {
    case 8:
    case 16:
    case 24:
    case 32:
      return RegionFromMask(*mask, key);
    default:
      return {};
  }
}

}  // namespace skin
