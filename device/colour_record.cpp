/*
 * Holds the standard colour table and the two ways a ColourRecord yields or gets a colour. Colour
 * reads either the table entry or the custom value, depending on the mode. CustomColourRecord
 * builds a zeroed record in custom mode.
 */
#include "device/colour_record.h"

#include <cstring>

namespace device {
namespace {

// Packs into 0x00BBGGRR: Rgb(255, 127, 0) is 0x00007FFF.
constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red | green << 8 | blue << 16;
}

// Four rows: pure hues round the colour circle, their light tints, their deep shades, and the
// greys from white to black.
constexpr std::uint32_t kStandardColours[kStandardColourCount] = {
    Rgb(255, 0, 0),     Rgb(255, 127, 0),   Rgb(255, 255, 0),   Rgb(127, 255, 0),
    Rgb(0, 255, 0),     Rgb(0, 255, 255),   Rgb(0, 0, 255),     Rgb(255, 0, 255),
    Rgb(255, 127, 127), Rgb(255, 191, 127), Rgb(255, 255, 127), Rgb(191, 255, 127),
    Rgb(127, 255, 127), Rgb(127, 255, 255), Rgb(127, 127, 255), Rgb(255, 127, 255),
    Rgb(127, 0, 0),     Rgb(127, 63, 0),    Rgb(127, 127, 0),   Rgb(63, 127, 0),
    Rgb(0, 127, 0),     Rgb(0, 127, 127),   Rgb(0, 0, 127),     Rgb(127, 0, 127),
    Rgb(255, 255, 255), Rgb(191, 191, 191), Rgb(127, 127, 127), Rgb(63, 63, 63),
    Rgb(0, 0, 0),
};

}  // namespace

std::uint32_t ColourRecord::Colour() const {
  // Any mode other than kStandardMode reads the custom colour.
  return mode == kStandardMode ? StandardColour(standardIndex) : std::uint32_t(customColour);
}

ColourRecord CustomColourRecord(std::uint32_t colour, std::uint32_t target) {
  ColourRecord record;
  // Zeroing the whole record leaves the standard index, the special flags and the effect settings
  // at 0.
  std::memset(&record, 0, sizeof record);
  record.mode = ColourRecord::kCustomMode;
  record.customColour = colour & 0xFFFFFF;
  record.target = target;
  return record;
}

std::uint32_t StandardColour(int index) {
  // Indices outside the table, such as -1 or 29, give 0, which is black.
  return index >= 0 && index < kStandardColourCount ? kStandardColours[index] : 0;
}

}  // namespace device
