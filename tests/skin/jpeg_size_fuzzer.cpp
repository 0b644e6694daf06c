// Any bytes as a JPEG whose size is read from its markers: never a read outside the data, and a
// size only where a Bitmap could hold the picture.
#include <cstddef>
#include <cstdint>
#include <span>

#include "skin/jpeg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto picture = skin::JpegSize(std::span<const std::uint8_t>(data, size)))
    if (picture->width <= 0 || picture->height <= 0 ||
        !skin::Bitmap::Fits(picture->width, picture->height))
      __builtin_trap();
  return 0;
}
