#include "skin/mask_region.h"

#include <span>
#include <string>

#include "common/atomic_file.h"

namespace skin {

std::vector<Rect> RegionFromMask(const BmpFile& mask, Colour key) {
  std::vector<Rect> rects;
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
  std::string bytes;
  std::error_code ec;
  if (!file.has_filename() || !std::filesystem::is_regular_file(file, ec) ||
      !ReadWholeFile(file, bytes))
    return {};
  auto mask = BmpFile::Parse(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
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
