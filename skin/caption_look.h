#pragma once
// How the program's windows letter their captions: the colours the skins are drawn for (white
// text, red titles, grey and silver for what is off or secondary) and one font in every state.
#include <cstdint>

#include "skin/skin.h"

namespace skin {

inline constexpr Colour kWhite = Rgb(255, 255, 255);
inline constexpr Colour kRed = Rgb(255, 0, 0);
inline constexpr Colour kGray = Rgb(128, 128, 128);
inline constexpr Colour kSilver = Rgb(192, 192, 192);

// One font for all four states of a caption, aligned -1 left, 0 centre, 1 right.
inline CaptionStyle FontCaption(int size, std::uint8_t fontStyle, Colour colour, int alignment) {
  CaptionStyle style = CaptionStyle::WithFont({size, fontStyle, colour});
  style.alignment = alignment;
  return style;
}

}  // namespace skin
