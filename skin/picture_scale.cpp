/*
 * Maps skin-pixel lengths and rectangles to device pixels by rounding each edge, and resamples
 * pictures bilinearly or by nearest pixel. LoadPictureAt tries a file's @2x PNG above scale 1,
 * using it unchanged at 2 and resampled otherwise, and falls back to resampling the 1x picture.
 */
#include "skin/picture_scale.h"

#include <algorithm>
#include <cmath>

#include "skin/picture_loader.h"

namespace skin {

namespace {

// lround rounds halves away from zero: at 1.5 the edges 1 and 3 become 2 and 5.
int DeviceEdge(int edge, double scale) { return int(std::lround(edge * scale)); }

}  // namespace

int DeviceLength(int length, double scale) { return DeviceEdge(length, scale); }

Rect DeviceRect(const Rect& r, double scale) {
  if (scale == 1) return r;
  return {DeviceEdge(r.left, scale), DeviceEdge(r.top, scale), DeviceEdge(r.right, scale),
          DeviceEdge(r.bottom, scale)};
}

Bitmap Resampled(const Bitmap& picture, int width, int height, Resample how) {
  if (picture.Empty() || width <= 0 || height <= 0) return {};
  // Multiplied in 64 bits so a large width times height cannot overflow int before the limit
  // check.
  if (std::int64_t(width) * height > Bitmap::kMaxPixels) return {};
  if (width == picture.Width() && height == picture.Height()) return picture;
  Bitmap out(width, height);
  const double sx = double(picture.Width()) / width, sy = double(picture.Height()) / height;
  const int lastX = picture.Width() - 1, lastY = picture.Height() - 1;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = out.Row(y);
    // The source position of the device pixel's centre.
    const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, double(lastY));
    // y1 is held at lastY so the bottom row blends with itself; 2 rows stretched to 4 give fy of
    // 0, 0.25, 0.75 and 1 (1.25 clamped).
    const int y0 = int(fy), y1 = std::min(y0 + 1, lastY);
    const double wy = fy - y0;
    for (int x = 0; x < width; ++x) {
      const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, double(lastX));
      std::uint8_t* px = row + 3 * x;
      if (how == Resample::kNearest) {
        // Nearest takes the pixel under the centre without the half-pixel shift: 4 columns shrunk
        // to 2 read columns 1 and 3.
        const int nx = std::min(int((x + 0.5) * sx), lastX), ny = std::min(int((y + 0.5) * sy), lastY);
        const std::uint8_t* s = picture.Row(ny) + 3 * nx;
        px[0] = s[0], px[1] = s[1], px[2] = s[2];
        continue;
      }
      const int x0 = int(fx), x1 = std::min(x0 + 1, lastX);
      const double wx = fx - x0;
      const std::uint8_t* a = picture.Row(y0) + 3 * x0;
      const std::uint8_t* b = picture.Row(y0) + 3 * x1;
      const std::uint8_t* c = picture.Row(y1) + 3 * x0;
      const std::uint8_t* d = picture.Row(y1) + 3 * x1;
      for (int k = 0; k < 3; ++k) {
        const double top = a[k] + (b[k] - a[k]) * wx, bottom = c[k] + (d[k] - c[k]) * wx;
        px[k] = std::uint8_t(std::lround(top + (bottom - top) * wy));
      }
    }
  }
  return out;
}

std::filesystem::path DoubleSizeFile(const std::filesystem::path& file) {
  std::filesystem::path twice = file;
  twice.replace_filename(file.stem().string() + "@2x.png");
  return twice;
}

std::optional<Bitmap> LoadPictureAt(const std::filesystem::path& file, double scale,
                                    Resample how) {
  // The negated test also sends zero, negative and NaN scales to the plain 1x load.
  if (scale == 1 || !(scale > 0)) return LoadPicture(file);
  if (scale > 1 && !file.empty() && file.has_filename()) {
    if (std::optional<Bitmap> twice = LoadPicture(DoubleSizeFile(file))) {
      if (scale == 2) return twice;
      // A 2x picture of odd size has no exact skin size; the 1x edges are the rounded half.
      return Resampled(*twice, DeviceLength((twice->Width() + 1) / 2, scale),
                       DeviceLength((twice->Height() + 1) / 2, scale), how);
    }
  }
  std::optional<Bitmap> picture = LoadPicture(file);
  if (!picture) return std::nullopt;
  Bitmap scaled = Resampled(*picture, DeviceLength(picture->Width(), scale),
                            DeviceLength(picture->Height(), scale), how);
  // Empty when a resampled size is zero or above kMaxPixels.
  if (scaled.Empty()) return std::nullopt;
  return scaled;
}

}  // namespace skin
