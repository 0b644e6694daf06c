// Any bytes as a PNG file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "skin/png_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto picture = skin::DecodePng(std::span<const std::uint8_t>(data, size)))
    if (picture->Empty()) __builtin_trap();
  return 0;
}
