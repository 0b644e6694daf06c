/*
 * Text measuring and drawing through Qt. ToQFont turns a TextFont into a pixel-sized QFont;
 * Measure asks QFontMetrics for one line or a wrapped block; Draw wraps the target bitmap in a
 * QImage at the skin's scale, clips to the part that lies on it, and DrawOn lays the text out in
 * the box with the flags mapped to Qt's.
 */
#include "skin/qt/qt_text_renderer.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

namespace skin {
namespace {

int AlignmentOf(unsigned flags) {
  // Right wins over centre when both flags are set.
  if (flags & kTextRight) return Qt::AlignRight;
  if (flags & kTextCentre) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

}  // namespace

QFont QtTextRenderer::ToQFont(const TextFont& font) {
  QFont f(QString::fromStdString(font.family));
  // 9 points give 12 pixels, 8 points 10.67 rounded to 11; never below 1.
  f.setPixelSize(std::max(1, int(std::lround(font.size * 96.0 / 72.0))));
  f.setBold(font.style & kBold);
  f.setItalic(font.style & kItalic);
  f.setUnderline(font.style & kUnderline);
  f.setStrikeOut(font.style & kStrikeOut);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

QtTextRenderer& QtTextRenderer::Instance() {
  static QtTextRenderer renderer;
  return renderer;
}

Size QtTextRenderer::Measure(const TextFont& font, std::u16string_view text, int wrapWidth,
                             unsigned flags) {
  QFontMetrics metrics(ToQFont(font));
  QString s = ToQString(text);
  if (flags & kTextWordWrap) {
    // A width of at least 1 and a height far beyond any text, so only the wrapping decides the
    // height.
    QRect r = metrics.boundingRect(QRect(0, 0, std::max(wrapWidth, 1), std::numeric_limits<int>::max() / 4),
                                   Qt::TextWordWrap | AlignmentOf(flags), s);
    return {r.width(), r.height()};
  }
  return {metrics.horizontalAdvance(s), metrics.height()};
}

static void DrawOn(QImage& image, const TextFont& font, Colour colour, const QString& text,
                         const Rect& box, const Rect& clip, unsigned flags) {
  QPainter painter(&image);
  painter.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
  QFont f = QtTextRenderer::ToQFont(font);
  painter.setFont(f);
  painter.setPen(QColor(Red(colour), Green(colour), Blue(colour)));
  QRect r(box.left, box.top, box.Width(), box.Height());
  int qtFlags = AlignmentOf(flags);
  QString s = text;
  if (flags & kTextWordWrap) {
    qtFlags |= Qt::TextWordWrap | Qt::AlignTop;
  } else {
    qtFlags |= Qt::TextSingleLine | ((flags & kTextSingleLineVCentre) ? Qt::AlignVCenter : Qt::AlignTop);
    // Elision applies only to single lines, cut at the box's width with an ellipsis at the end.
    if (flags & kTextEndEllipsis) s = QFontMetrics(f).elidedText(s, Qt::ElideRight, r.width());
  }
  painter.drawText(r, qtFlags, s);
}

void QtTextRenderer::Draw(Bitmap& target, double scale, const TextFont& font, Colour colour,
                          std::u16string_view text, const Rect& box, const Rect& clip,
                          unsigned flags) {
  // Written negated so that a NaN scale is rejected as well as zero and negatives.
  if (!(scale > 0)) return;
  // The target's bounds in skin pixels (a partial device pixel at the edge still counts).
  const Rect bounds{0, 0, int(std::ceil(target.Width() / scale)),
                    int(std::ceil(target.Height() / scale))};
  Rect visible = clip.Intersect(bounds);
  if (visible.Empty() || text.empty()) return;
  QImage image(target.Data(), target.Width(), target.Height(), target.Stride(),
               QImage::Format_BGR888);
  // The painter lays out in skin pixels and rasterises the glyphs at the device resolution.
  image.setDevicePixelRatio(scale);
  DrawOn(image, font, colour, ToQString(text), box, visible, flags);
}

}  // namespace skin
