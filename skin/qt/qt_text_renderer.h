#pragma once
// Caption text painted with QPainter straight onto the skin's bitmap rows (a QImage in
// Format_BGR888 wraps them without copying).
#include <QFont>
#include <QString>

#include "skin/text_renderer.h"

namespace skin {

class QtTextRenderer : public TextRenderer {
 public:
  Size Measure(const TextFont& font, std::u16string_view text, int wrapWidth,
               unsigned flags) override;
  void Draw(Bitmap& target, double scale, const TextFont& font, Colour colour,
            std::u16string_view text, const Rect& box, const Rect& clip, unsigned flags) override;

  // The font of a record: points on a 96 dpi screen become pixels, so sizes match the skins'
  // artwork on every screen; antialiased like the original's ClearType text.
  static QFont ToQFont(const TextFont& font);
  // One renderer serves every skin of the program.
  static QtTextRenderer& Instance();
};

inline QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

}  // namespace skin
