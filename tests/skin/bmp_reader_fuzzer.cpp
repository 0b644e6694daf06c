// Any bytes as a bitmap file: as a picture, and as a window mask.
#include <cstddef>
#include <cstdint>
#include <span>

#include "skin/bmp_reader.h"
#include "skin/mask_region.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> file(data, size);
  if (auto bmp = skin::BmpFile::Parse(file)) {
    skin::Bitmap picture = bmp->ToBitmap();
    if (picture.Width() != bmp->Width() || picture.Height() != bmp->Height()) __builtin_trap();
    skin::RegionFromMask(*bmp, 0xFFFFFF);
  }
  return 0;
}
