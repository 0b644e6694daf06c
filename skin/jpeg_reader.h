#pragma once
// JPEG pictures through libjpeg, decoded at best quality into 24 bits.
#include <cstdint>
#include <optional>
#include <span>

#include "skin/bitmap.h"
#include "skin/geometry.h"

namespace skin {

// Nothing when the data is no readable JPEG or the picture is larger than a Bitmap may be.
std::optional<Bitmap> DecodeJpeg(std::span<const std::uint8_t> file);
// The picture's size from the file's header alone, without libjpeg; nothing where DecodeJpeg
// refuses the header.
std::optional<Size> JpegSize(std::span<const std::uint8_t> file);

}  // namespace skin
