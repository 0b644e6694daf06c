#pragma once
// Caption text goes through this interface so that the pixel core needs no toolkit; the program
// paints with Qt (skin/qt/qt_text_renderer.h), tests may use a simpler one.
#include <cstdint>
#include <string>
#include <string_view>

#include "skin/bitmap.h"

namespace skin {

enum FontStyle : std::uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

struct TextFont {
  std::string family;  // UTF-8 font name
  int charset = 1;     // character set of the language table; 1 = default
  int size = 8;        // points, as on a 96 dpi screen
  std::uint8_t style = 0;
  bool operator==(const TextFont&) const = default;
};

// Layout flags, as a text drawing call of the window system takes them.
enum TextFlags : unsigned {
  kTextLeft = 0,
  kTextCentre = 1,
  kTextRight = 2,
  kTextSingleLineVCentre = 4,  // one line, centred vertically in the box
  kTextWordWrap = 8,           // broken at words to the box width, drawn from the top
  kTextEndEllipsis = 16,       // a single line that does not fit ends in "..."
};

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // The extent of the text: one line at its full width, or, with kTextWordWrap, broken at words
  // to `wrapWidth`.
  virtual Size Measure(const TextFont& font, std::u16string_view text, int wrapWidth,
                       unsigned flags) = 0;
  // Draws the text laid out in `box` with transparent background; nothing outside `clip`.
  // `target` has `scale` device pixels per skin pixel; box, clip and layout are in skin pixels,
  // the glyphs are drawn at the target's own resolution (sharp on high-density screens).
  virtual void Draw(Bitmap& target, double scale, const TextFont& font, Colour colour,
                    std::u16string_view text, const Rect& box, const Rect& clip,
                    unsigned flags) = 0;
};

}  // namespace skin
