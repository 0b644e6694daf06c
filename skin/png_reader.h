#pragma once
// PNG pictures through libpng, flattened to 24 bits (transparent pixels over black, as the skins
// have no transparency). The skin set keeps its 2x pictures as PNG: four times the pixels of
// the 1x pictures, packed losslessly.
#include <cstdint>
#include <optional>
#include <span>

#include "skin/bitmap.h"

namespace skin {

// Nothing when the data is no readable PNG or the picture is larger than a Bitmap may be.
std::optional<Bitmap> DecodePng(std::span<const std::uint8_t> file);

}  // namespace skin
