#pragma once
// Pictures for screens with more than one device pixel per skin pixel. A skin is laid out in its
// own pixels (controls, masks, hit areas); on a screen with a device-pixel ratio of 1.25, 1.5 or
// 2 it is drawn from pictures with that many device pixels per skin pixel, so that nothing is
// enlarged after drawing. A skin set may ship each picture at 2x beside the 1x file, named as Qt
// names them ("skin_main_normal@2x.bmp"); without one the 1x picture is resampled.
#include <filesystem>
#include <optional>

#include "skin/bitmap.h"

namespace skin {

// How many device pixels a skin length of `length` takes at `scale` (edges rounded, so that
// neighbouring rectangles share their device edges).
int DeviceLength(int length, double scale);
// A rectangle in skin pixels, in device pixels.
Rect DeviceRect(const Rect& skinRect, double scale);

// `picture` resampled to width x height: bilinear, or the nearest pixel for pictures whose key
// colour has to survive (a blend of the key colour and the arrow would show as a fringe).
enum class Resample { kSmooth, kNearest };
Bitmap Resampled(const Bitmap& picture, int width, int height, Resample how);

// The file a 2x picture of `file` has: "name@2x.ext" in the same folder.
std::filesystem::path DoubleSizeFile(const std::filesystem::path& file);

// The picture of `file` at `scale` device pixels per skin pixel: the file itself at a scale of
// 1; otherwise its 2x file when there is one (resampled to the scale unless it is 2), else the
// file resampled. Nothing when neither loads.
std::optional<Bitmap> LoadPictureAt(const std::filesystem::path& file, double scale,
                                    Resample how = Resample::kSmooth);

}  // namespace skin
