#pragma once
// The one loader of skin pictures: JPEG for names ending exactly ".jpg" or ".jpeg" (so ".JPG"
// is not), PNG for ".png" (the skin set's 2x pictures), a Windows bitmap otherwise.
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "skin/bitmap.h"
#include "skin/geometry.h"

namespace skin {

// Nothing for an empty name, a missing or unreadable file, or a picture without pixels.
std::optional<Bitmap> LoadPicture(const std::filesystem::path& file);

// The size of the picture LoadPicture would give and the colours of `points` in it (black
// outside it), read without converting the whole picture where the format allows: a bitmap
// file's pixels are read where they lie, and a JPEG file asked for no point is only measured from
// its header. Nothing where LoadPicture gives nothing (for that JPEG: where its header is refused).
struct PictureSample {
  Size size;
  std::vector<Colour> colours;
};
std::optional<PictureSample> SamplePicture(const std::filesystem::path& file,
                                           std::span<const Point> points);

}  // namespace skin
