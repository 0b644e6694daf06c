#pragma once
// A window's outline from its mask picture: every pixel that differs from the key colour is
// inside. The mask is read straight from its bitmap file (8, 16, 24 or 32 bits per pixel), the key
// compared in the file's own pixel form.
#include <filesystem>
#include <vector>

#include "skin/bmp_reader.h"
#include "skin/geometry.h"

namespace skin {

// One-pixel-high rectangles, rows from the top of the picture down, runs left to right.
std::vector<Rect> RegionFromMask(const BmpFile& mask, Colour key);

// The region of a mask file; empty (a rectangular window) when the file is missing, unreadable,
// of another depth, or all key colour.
std::vector<Rect> LoadMaskRegion(const std::filesystem::path& file, Colour key);

}  // namespace skin
