#pragma once
// Colours as a pixel read returns them: red + 256 x green + 65536 x blue (0x00BBGGRR).
#include <cstdint>

namespace skin {

using Colour = std::uint32_t;

// "None" or "keep" wherever a colour argument allows it.
inline constexpr Colour kNoColour = 0x80000000u;

inline constexpr Colour Rgb(int r, int g, int b) {
  return Colour(r & 0xFF) | Colour(g & 0xFF) << 8 | Colour(b & 0xFF) << 16;
}
inline constexpr int Red(Colour c) { return int(c & 0xFF); }
inline constexpr int Green(Colour c) { return int(c >> 8 & 0xFF); }
inline constexpr int Blue(Colour c) { return int(c >> 16 & 0xFF); }
// The contrasting colour: every channel inverted.
inline constexpr Colour Complement(Colour c) { return (c ^ 0xFFFFFFu) & 0xFFFFFFu; }

}  // namespace skin
